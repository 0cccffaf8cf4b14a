#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas::Canvas() { RectTransform::LinksChanged(); }
Canvas::~Canvas() { RectTransform::LinksChanged(); }

float Canvas::ComputedScaleFactor() const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 ||
        referenceResolution.y <= 0)
        return scaleFactor > 0 ? scaleFactor : 1;
    float w = float(Screen::width()), h = float(Screen::height());
    if (w <= 0 || h <= 0) return 1;
    // Blend in log space, so a screen twice as wide and half as tall keeps the scale at 1.
    float logW = std::log2(w / referenceResolution.x);
    float logH = std::log2(h / referenceResolution.y);
    float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logW + (logH - logW) * m);
}

void Canvas::Register() {
    TypeRegistry::RegisterEnum<RenderMode>("RenderMode",
                                           {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                            {"WorldSpace", RenderMode::WorldSpace}});
    TypeRegistry::RegisterEnum<ScaleMode>(
        "ScaleMode", {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                      {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}});
    TypeRegistry::Register<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("uiScaleMode", &Canvas::uiScaleMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("scaleFactor", &Canvas::scaleFactor);
}

}  // namespace engine
