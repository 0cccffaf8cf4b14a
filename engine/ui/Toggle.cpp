#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiPainter.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    // Stored before the call, so a listener that reads isOn sees the new value.
    isOn = on;
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnUiFrame() {
    if (Graphic* g = graphic.get()) g->SetAlphaFactor(isOn ? 1.0f : 0.0f);
}

void Toggle::Paint(UiPainter& painter) {
    if (graphic) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float side = std::min(r.width, r.height);
    Rect box(r.xMin(), r.center().y - side * 0.5f, side, side);
    Color tint = currentTint();
    painter.Polygon(UiGeometry::ShapeOutline(box, SpriteShape::RoundedRectangle, side * 0.2f),
                    boxColor * tint);
    if (!isOn) return;
    float inset = side * 0.22f;
    Rect check(box.x + inset, box.y + inset, side - 2 * inset, side - 2 * inset);
    painter.Polygon(UiGeometry::ShapeOutline(check, SpriteShape::RoundedRectangle, side * 0.12f),
                    checkColor * tint);
}

void Toggle::Register() {
    TypeRegistry::Register<Toggle>("Toggle")
        .Base<Selectable>()
        .Field("isOn", &Toggle::isOn)
        .Field("graphic", &Toggle::graphic)
        .Field("boxColor", &Toggle::boxColor)
        .Field("checkColor", &Toggle::checkColor);
}

}  // namespace engine
