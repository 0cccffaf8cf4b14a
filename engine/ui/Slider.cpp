#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiPainter.h"

namespace engine {

float Slider::Clamped(float v) const {
    // Either limit may be the larger one; std::clamp needs them in order.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Clamped(v);
    // Compared after limiting, so a drag within one whole-number step, say 3.2 to 3.4, notifies
    // nobody. The value is stored before the event, so listeners read the new one.
    if (v == value) return;
    value = v;
    onValueChanged.Invoke(value);
}

// An empty range gives 0 instead of dividing by zero. A reversed range works too: from 10 to 0,
// the value 7.5 gives -2.5 / -10 = 0.25.
float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return std::clamp((value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::SetFromPointer(Vector2 screen) {
    RectTransform* rt = rectTransform();
    Vector2 local;
    if (!rt || !rt->ScreenPointToLocal(screen, local)) return;
    Rect r = rt->rect();
    if (r.width <= 0) return;
    // For a rect spanning -100..100, local x 50 gives 150 / 200 = 0.75. Dragging past an end stays
    // at that end, as the fraction is clamped.
    setNormalizedValue((local.x - r.xMin()) / r.width);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

// Overwrites these anchors on each call, so a value changed without an event shows as well. The
// handle's y anchors are left to its own layout.
void Slider::OnUiFrame() {
    float t = normalizedValue();
    if (RectTransform* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
    }
    if (RectTransform* h = handleRect.get()) {
        h->anchorMin.x = t;
        h->anchorMax.x = t;
    }
}

void Slider::Paint(UiPainter& painter) {
    if (fillRect || handleRect) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Rect r = rt->rect();
    float t = normalizedValue();
    float trackH = r.height * 0.35f;
    Rect track(r.xMin(), r.center().y - trackH * 0.5f, r.width, trackH);
    painter.Polygon(UiGeometry::ShapeOutline(track, SpriteShape::RoundedRectangle, trackH * 0.5f),
                    backgroundColor);
    if (t > 0) {
        Rect fill(track.x, track.y, track.width * t, track.height);
        painter.Polygon(
            UiGeometry::ShapeOutline(fill, SpriteShape::RoundedRectangle, trackH * 0.5f),
            fillColor);
    }
    float d = r.height;
    Rect knob(r.xMin() + r.width * t - d * 0.5f, r.center().y - d * 0.5f, d, d);
    painter.Polygon(UiGeometry::ShapeOutline(knob, SpriteShape::Ellipse, 0),
                    handleColor * currentTint());
}

void Slider::Register() {
    TypeRegistry::Register<Slider>("Slider")
        .Base<Selectable>()
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property(
            "value", [](const Slider& s) { return s.value; }, &Slider::SetValueWithoutNotify)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect)
        .Field("backgroundColor", &Slider::backgroundColor)
        .Field("fillColor", &Slider::fillColor)
        .Field("handleColor", &Slider::handleColor);
}

}  // namespace engine
