// The base of the widgets the pointer works (Button, Toggle, Slider, InputField, Dropdown):
// interactable or not, state tints on a target graphic, pointer and keyboard events.
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Rect.h"

namespace engine {

class RectTransform;
class UiPainter;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color pressedColor{0.7843f, 0.7843f, 0.7843f, 1};
    Color selectedColor{0.9608f, 0.9608f, 0.9608f, 1};
    Color disabledColor{0.7843f, 0.7843f, 0.7843f, 0.502f};  // the greyed look
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds of unscaled time
};

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

class Selectable : public Component {
public:
    static void Register();  // its fields, for content

    void Awake() override;  // adds the RectTransform the object needs when it has none
    void OnDisable() override;

    bool interactable = true;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // tinted by the state; default: the Graphic on the object

    RectTransform* rectTransform() const;
    Graphic* target() const;      // targetGraphic, or the object's own Graphic
    bool IsInteractable() const;  // interactable, active and enabled
    SelectionState currentSelectionState() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool isSelected() const { return selected_; }

    // Events from the UI system, in this order for a tap: down, up, click.
    virtual void OnPointerDown(const PointerEventData& e);
    virtual void OnPointerUp(const PointerEventData& e);
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    // Widgets that keep the keyboard (an input field) stay selected after the press.
    virtual bool keepsSelection() const { return false; }
    virtual bool staysSelected() const { return true; }  // false: the UI lets go of it
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnUpdateSelected() {}  // each frame while selected: keyboard

    // Once a frame before drawing: widgets move or fade their parts to match their value.
    virtual void OnUiFrame() {}
    // Drawing of the widget's own parts, after its object's graphic.
    virtual void Paint(UiPainter&) {}
    // A pop-up drawn over the rest of its canvas (an open drop-down list) and its hit test.
    virtual bool hasOverlay() const { return false; }
    virtual void PaintOverlay(UiPainter&) {}
    virtual bool OverlayContains(Vector2 /*local*/) const { return false; }
    virtual void OnOverlayClick(Vector2 /*local*/) {}
    virtual void CloseOverlay() {}

    // The tint of the current state, faded over colors.fadeDuration; applied to the target.
    Color currentTint() const { return tint_; }
    void UpdateTint(float unscaledDt);

private:
    friend class UiSystem;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    Color tint_ = Color::white();
    bool tintStarted_ = false;
    std::int64_t uiFrame_ = -1;  // the frame its tint and OnUiFrame last ran in
};

}  // namespace engine
