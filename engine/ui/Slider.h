// A value between minValue and maxValue picked by pressing or dragging along the widget from
// left to right.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

// Optional fill and handle parts are moved to the value; without them the slider draws a
// track, a fill and a round handle itself.
class Slider : public Selectable {
public:
    static void Register();  // its fields, for content

    float minValue = 0;
    float maxValue = 1;
    float value = 0;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;
    Ref<RectTransform> fillRect;    // stretched from the left edge to the value
    Ref<RectTransform> handleRect;  // anchored at the value
    // Used when there are no parts.
    Color backgroundColor{0.85f, 0.85f, 0.85f, 1};
    Color fillColor{0.15f, 0.55f, 0.95f, 1};
    Color handleColor{1, 1, 1, 1};

    // Clamped to the range (rounded with wholeNumbers); raises onValueChanged on a change.
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value = Clamped(v); }
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnUiFrame() override;
    void Paint(UiPainter& painter) override;

private:
    float Clamped(float v) const;
    void SetFromPointer(Vector2 screen);
};

}  // namespace engine
