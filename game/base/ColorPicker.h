// The developer panel's colour widget: a hue strip, a saturation-value square and an alpha
// strip, each with a knob, and an image showing the picked colour. A press on one of the three
// areas drags in it until the pointer is released.
//
// Children it expects: "SaturationValue/Knob", "Hue/Knob", "Alpha/Knob" and "Result/Result"
// (an Image). The areas have their pivot at the bottom-left corner.
#pragma once

#include <functional>
#include <memory>

#include "engine/core/Object.h"
#include "engine/ui/SpriteTexture.h"
#include "game/base/MB.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

class ColorPicker : public MB {
public:
    static void Register();  // for content

    void Awake() override;   // set up for opaque red
    void Update() override;  // the current input mode

    ::Color Color() const { return color; }
    void SetColor(::Color c);  // rebuilds the widget for c, as on creation

    // Hue in sextants [0, 6), saturation and value in 0..1, of an RGB colour.
    struct Hsv {
        float h = 0, s = 0, v = 0;
    };
    static Hsv ToHsv(::Color c);

private:
    struct Area {
        engine::Ref<engine::RectTransform> rect, knob;
        engine::Ref<engine::Image> image;
    };
    Area Find(const char* name) const;
    void Setup(::Color c);
    void ApplyHue();
    void ApplySaturationValue();
    void ShowResult();
    // The pointer in an area's frame, from its bottom-left corner, held inside the area.
    static bool PointerIn(const Area& a, Vector2& local);
    static Vector2 Size(const Area& a);
    // Moves the knob along the axes asked for; a strip's knob keeps its place across the strip.
    static void PlaceKnob(const Area& a, Vector2 at, bool x, bool y);
    void Idle();
    void Drag(const Area& a, const std::function<void(Vector2 local, Vector2 size)>& apply);

    ::Color color{1, 0, 0, 1};
    std::function<void()> update;

    Area hue_, square_, alpha_;
    engine::Ref<engine::Image> result_;
    std::shared_ptr<engine::SpriteTexture> hueTex_, alphaTex_, squareTex_;
    float h_ = 0, s_ = 1, v_ = 1, a_ = 1;
    ::Color pureHue_{1, 0, 0, 1};
};
