// The root of a UI tree: screen space (over the 3D scene, scaled from a reference
// resolution) or world space (a panel placed in the scene by its Transform).
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };
enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

// A world-space canvas's rect lies in its object's local x-y plane and is drawn where the main
// camera sees it.
class Canvas : public Component {
public:
    Canvas();  // both tell the RectTransforms to find their canvas again
    ~Canvas() override;
    static void Register();  // its fields, for content

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // screen-space canvases draw in this order (higher on top)

    // Screen-space scaling.
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};  // portrait phone
    float matchWidthOrHeight = 0;             // 0 follows the width, 1 the height, between: a blend
    float scaleFactor = 1;                    // pixels per unit with ConstantPixelSize

    // Screen pixels per canvas unit for the current screen size.
    float ComputedScaleFactor() const;
};

}  // namespace engine
