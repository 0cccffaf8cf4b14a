#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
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
    return UiGeometry::FilledOutline(outline, r, fillMethod, fillOrigin,
                                     std::clamp(fillAmount, 0.0f, 1.0f), fillClockwise);
}

void Image::Paint(UiPainter& painter) const {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    Color c = drawColor();
    if (sprite) c = c * sprite->color;
    // A fully transparent image is skipped, except while the painter is shadowing, when its
    // polygon is still submitted.
    if (c.a <= 0 && !painter.shadowing()) return;
    auto poly = DrawnPolygon();
    if (poly.size() < 3) return;
    // The whole rectangle goes along even when the polygon covers just the filled part of it.
    painter.Polygon(poly, c, sprite.get(), rt->rect());
}

bool Image::PaintOverShadow(UiPainter& painter, Vector2 offset, Color shadowColor,
                            bool useGraphicAlpha) const {
    RectTransform* rt = rectTransform();
    if (!rt || (sprite && sprite->texture)) return false;
    Color c = drawColor();
    if (sprite) c = c * sprite->color;
    return painter.ShadowedPolygon(DrawnPolygon(), c, offset, shadowColor, useGraphicAlpha);
}

void Image::Register() {
    TypeRegistry::RegisterEnum<ImageType>(
        "ImageType", {{"Simple", ImageType::Simple}, {"Filled", ImageType::Filled}});
    TypeRegistry::RegisterEnum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                                          {"Vertical", FillMethod::Vertical},
                                                          {"Radial360", FillMethod::Radial360}});
    TypeRegistry::Register<Image>("Image")
        .Base<Graphic>()
        .Field("sprite", &Image::sprite)
        .Field("type", &Image::type)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise);
}

}  // namespace engine
