#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

// With a white tint, a color alpha of 0.8 and an alpha factor of 0.5 give 0.4.
Color Graphic::drawColor() const {
    Color c = color * tint_;
    c.a *= alphaFactor_;
    return c;
}

bool Graphic::PaintOverShadow(UiPainter&, Vector2, Color, bool) const { return false; }

// Abstract: configured through Image and Text.
void Graphic::Register() {
    TypeRegistry::Register<Graphic>("Graphic")
        .Field("color", &Graphic::color)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace engine
