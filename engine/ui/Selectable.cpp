#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Selectable::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

// Without this, a widget disabled in mid-press would come back looking pressed. selected_ is not
// touched here.
void Selectable::OnDisable() {
    pointerInside_ = false;
    pointerDown_ = false;
}

RectTransform* Selectable::rectTransform() const {
    return gameObject()->GetComponent<RectTransform>();
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return gameObject()->GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && isActiveAndEnabled(); }

// The order of the tests is the priority. A press shows only while the pointer is inside, so
// dragging off falls back to Selected or Normal, and a selected widget under the pointer shows
// Selected, not Highlighted.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

// The pressed look comes from the flags and not from these handlers, so an override need not call
// them.
void Selectable::OnPointerDown(const PointerEventData&) {}
void Selectable::OnPointerUp(const PointerEventData&) {}

void Selectable::UpdateTint(float dt) {
    Color want;
    switch (currentSelectionState()) {
        case SelectionState::Normal:
            want = colors.normalColor;
            break;
        case SelectionState::Highlighted:
            want = colors.highlightedColor;
            break;
        case SelectionState::Pressed:
            want = colors.pressedColor;
            break;
        case SelectionState::Selected:
            want = colors.selectedColor;
            break;
        case SelectionState::Disabled:
            want = colors.disabledColor;
            break;
    }
    want = want * colors.colorMultiplier;
    if (!tintStarted_ || colors.fadeDuration <= 0) {
        tint_ = want;
        tintStarted_ = true;
    } else {
        // Linear, so a full change takes fadeDuration.
        float step = dt / colors.fadeDuration;
        auto toward = [step](float a, float b) {
            return a < b ? std::min(a + step, b) : std::max(a - step, b);
        };
        tint_ = {toward(tint_.r, want.r), toward(tint_.g, want.g), toward(tint_.b, want.b),
                 toward(tint_.a, want.a)};
    }
    if (Graphic* g = target()) g->SetTint(tint_);
}

// Events (onClick, onValueChanged, onEndEdit) are wired in code. Values that a widget keeps in
// range are set through its own setter, after the fields that set the range.
void Selectable::Register() {
    TypeRegistry::Register<ColorBlock>("ColorBlock")
        .Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
    TypeRegistry::Register<Selectable>("Selectable")
        .Field("interactable", &Selectable::interactable)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic);
}

}  // namespace engine
