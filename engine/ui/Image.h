// A coloured shape in the element's rectangle: a sprite (shape, colour, optional texture) or
// a plain rectangle, optionally filled only in part (bars, radial timers).
#pragma once

#include <memory>

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiGeometry.h"

namespace engine {

enum class ImageType { Simple, Filled };

class Image : public Graphic {
public:
    static void Register();  // its fields, for content

    std::shared_ptr<Sprite> sprite;  // none: a plain rectangle
    ImageType type = ImageType::Simple;
    // Used when type is Filled.
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;    // see FillMethod
    float fillAmount = 1;  // 0..1
    bool fillClockwise = true;

    // The polygon drawn, in the local frame (a fan from its first point); empty when nothing.
    std::vector<Vector2> DrawnPolygon() const;
    void Paint(UiPainter& painter) const override;
    // Untextured images: the shadow only where the image does not cover it.
    bool PaintOverShadow(UiPainter& painter, Vector2 offset, Color shadowColor,
                         bool useGraphicAlpha) const override;
};

}  // namespace engine
