// A drop shadow under a shape that covers most of it: the convex pieces of the shadow the shape
// leaves showing, and what it hides, for the outlines images are made of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/UiGeometry.h"

namespace {

using namespace engine;
using Poly = std::vector<Vector2>;

// Strictly inside a convex polygon of either winding, more than margin from every edge line;
// on the far side of some edge by more than margin when outside.
int Side(const Poly& poly, Vector2 p, float margin) {
    float area = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const float wind = area > 0 ? 1.0f : -1.0f;
    bool inside = true;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % poly.size()];
        Vector2 e = b - a;
        float len = e.magnitude();
        if (len == 0) continue;
        float d = wind * (e.x * (p.y - a.y) - e.y * (p.x - a.x)) / len;  // > 0: inside
        if (d < -margin) return -1;
        if (d < margin) inside = false;
    }
    return inside ? 1 : 0;  // 0: too near an edge to say
}

Poly Shifted(const Poly& poly, Vector2 by) {
    Poly out;
    for (Vector2 p : poly) out.push_back(p + by);
    return out;
}

struct Case {
    const char* name;
    SpriteShape shape;
    float radius;
    Vector2 offset;
};

class ShadowCut : public ::testing::TestWithParam<Case> {};

// Every sample point of the shadow is in exactly one visible piece when the shape leaves it
// showing and in the hidden part when the shape covers it; the areas add up.
TEST_P(ShadowCut, PiecesCoverTheShadowLessTheShapeOnce) {
    const Case& c = GetParam();
    const Rect r(100, 200, 240, 90);
    const Poly shape = UiGeometry::ShapeOutline(r, c.shape, c.radius);
    const Poly shadow = Shifted(shape, c.offset);
    const auto cut = UiGeometry::SplitByConvex(shadow, shape);

    for (const Poly& piece : cut.outside) {
        ASSERT_GE(piece.size(), 3u);
        EXPECT_GT(UiGeometry::FanArea(piece), 0);
    }
    int showing = 0, hidden = 0;
    const float step = 0.37f, margin = 1e-3f;
    const Rect around(std::min(r.x, r.x + c.offset.x) - 2, std::min(r.y, r.y + c.offset.y) - 2,
                      r.width + std::fabs(c.offset.x) + 4, r.height + std::fabs(c.offset.y) + 4);
    for (float x = around.xMin(); x < around.xMax(); x += step)
        for (float y = around.yMin(); y < around.yMax(); y += step) {
            Vector2 p(x, y);
            int inShadow = Side(shadow, p, margin), inShape = Side(shape, p, margin);
            if (inShadow == 0 || inShape == 0) continue;  // on an edge: either answer is right
            int pieces = 0;
            bool near = false;
            for (const Poly& piece : cut.outside) {
                int s = Side(piece, p, margin);
                near = near || s == 0;
                pieces += s == 1;
            }
            int inHidden = cut.inside.empty() ? -1 : Side(cut.inside, p, margin);
            if (near || inHidden == 0) continue;
            const bool shows = inShadow > 0 && inShape < 0;
            ASSERT_EQ(pieces, shows ? 1 : 0) << c.name << " at " << x << ", " << y;
            ASSERT_EQ(inHidden > 0, inShadow > 0 && inShape > 0)
                << c.name << " at " << x << ", " << y;
            showing += shows;
            hidden += inHidden > 0;
        }
    float visible = 0;
    for (const Poly& piece : cut.outside) visible += UiGeometry::FanArea(piece);
    const float covered = cut.inside.empty() ? 0 : UiGeometry::FanArea(cut.inside);
    EXPECT_NEAR(visible + covered, UiGeometry::FanArea(shadow),
                0.01f * UiGeometry::FanArea(shadow));
    EXPECT_NEAR(visible, float(showing) * step * step, 0.02f * UiGeometry::FanArea(shadow) + 5);
    EXPECT_NEAR(covered, float(hidden) * step * step, 0.02f * UiGeometry::FanArea(shadow) + 5);
}

const Case kCases[] = {
    {"RectDown", SpriteShape::Rectangle, 0, {0, -10}},
    {"RectDiagonal", SpriteShape::Rectangle, 0, {12, -7}},
    {"RoundedDown", SpriteShape::RoundedRectangle, 30, {0, -10}},
    {"RoundedDiagonal", SpriteShape::RoundedRectangle, 30, {-9, 14}},
    {"PillDown", SpriteShape::RoundedRectangle, 1000, {0, -8}},
    {"PillSideways", SpriteShape::RoundedRectangle, 1000, {25, 0}},
    {"EllipseDown", SpriteShape::Ellipse, 0, {0, -6}},
    {"FartherThanTheShape", SpriteShape::RoundedRectangle, 30, {0, -120}},
    {"PastTheSide", SpriteShape::Ellipse, 0, {260, 5}},
};
INSTANTIATE_TEST_SUITE_P(Shapes, ShadowCut, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ShadowCutEdges, AShadowRightUnderItsShapeShowsNothing) {
    const Poly shape =
        UiGeometry::ShapeOutline(Rect(0, 0, 100, 40), SpriteShape::RoundedRectangle, 12);
    const auto cut = UiGeometry::SplitByConvex(shape, shape);
    EXPECT_TRUE(cut.outside.empty());
    EXPECT_NEAR(UiGeometry::FanArea(cut.inside), UiGeometry::FanArea(shape), 1e-2f);
}

TEST(ShadowCutEdges, AShadowApartFromItsShapeShowsWhole) {
    const Poly shape = UiGeometry::ShapeOutline(Rect(0, 0, 100, 40), SpriteShape::Ellipse, 0);
    const Poly shadow = Shifted(shape, {0, -41});
    const auto cut = UiGeometry::SplitByConvex(shadow, shape);
    EXPECT_TRUE(cut.inside.empty());
    ASSERT_EQ(cut.outside.size(), 1u);
    EXPECT_NEAR(UiGeometry::FanArea(cut.outside[0]), UiGeometry::FanArea(shadow), 1e-2f);
}

}  // namespace
