#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

std::vector<Vector2> Image::DrawnPolygon() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    SpriteShape shape = sprite ? sprite->shape : SpriteShape::Rectangle;
    float radius = sprite ? sprite->cornerRadius : 0;
    auto outline = UiGeometry::ShapeOutline(r, shape, radius);
    if (type != ImageType::Filled) return outline;
    return UiGeometry::FilledOutline(outline, r, fillMethod, fillOrigin, std::clamp(fillAmount, 0.0f, 1.0f),
                                     fillClockwise);
}

void Image::Paint(UiPainter& painter) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor();
    if (sprite) c = c * sprite->color;
    if (c.a <= 0 && !painter.shadowing()) return;
    auto poly = DrawnPolygon();
    if (poly.size() < 3) return;
    painter.Polygon(poly, c, sprite.get(), rt->rect());
}

}  // namespace engine
