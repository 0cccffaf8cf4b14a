// How much of an image its fill keeps, and where, for the linear and radial fills.
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestKit.h"
#include "engine/ui/UiGeometry.h"

namespace uitest {
namespace {

bool Inside(const std::vector<Vector2>& fan, Vector2 p) {
    // Inside the fan when inside one of its triangles.
    auto cross = [](Vector2 a, Vector2 b, Vector2 c) {
        return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    };
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        float d1 = cross(fan[0], fan[i], p), d2 = cross(fan[i], fan[i + 1], p),
              d3 = cross(fan[i + 1], fan[0], p);
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

struct FillCase {
    const char* name;
    FillMethod method;
    int origin;
    float amount;
    bool clockwise;
    Vector2 kept[2];     // points (fractions of the rectangle) the fill covers
    Vector2 dropped[2];  // and points it leaves out
};

// Failures name the case, not its bytes.
void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

const FillCase kFills[] = {
    {"HorizontalFromLeft",
     FillMethod::Horizontal,
     0,
     0.25f,
     true,
     {{0.1f, 0.5f}, {0.2f, 0.9f}},
     {{0.3f, 0.5f}, {0.9f, 0.1f}}},
    {"HorizontalFromRight",
     FillMethod::Horizontal,
     1,
     0.25f,
     true,
     {{0.9f, 0.5f}, {0.8f, 0.1f}},
     {{0.7f, 0.5f}, {0.1f, 0.5f}}},
    {"VerticalFromBottom",
     FillMethod::Vertical,
     0,
     0.6f,
     true,
     {{0.5f, 0.1f}, {0.1f, 0.55f}},
     {{0.5f, 0.65f}, {0.9f, 0.9f}}},
    {"VerticalFromTop",
     FillMethod::Vertical,
     1,
     0.6f,
     true,
     {{0.5f, 0.9f}, {0.1f, 0.45f}},
     {{0.5f, 0.35f}, {0.9f, 0.1f}}},
    // A quarter from the top, clockwise: the top-right quarter.
    {"RadialQuarterFromTop",
     FillMethod::Radial360,
     2,
     0.25f,
     true,
     {{0.6f, 0.9f}, {0.9f, 0.6f}},
     {{0.4f, 0.9f}, {0.9f, 0.4f}}},
    // Three quarters from the bottom, counter-clockwise: everything but the bottom-left quarter.
    {"RadialThreeQuartersFromBottomCcw",
     FillMethod::Radial360,
     0,
     0.75f,
     false,
     {{0.9f, 0.1f}, {0.1f, 0.9f}},
     {{0.1f, 0.1f}, {0.4f, 0.2f}}},
    // One eighth from the right, clockwise: the slice down to the bottom-right corner.
    {"RadialEighthFromRight",
     FillMethod::Radial360,
     1,
     0.125f,
     true,
     {{0.95f, 0.3f}, {0.9f, 0.45f}},
     {{0.6f, 0.05f}, {0.9f, 0.6f}}},
};

class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, KeepsTheAmountOnTheOriginsSide) {
    const FillCase& c = GetParam();
    Rect r(-100, -50, 400, 200);  // not square: the radial fill works in the rectangle's frame
    auto outline = UiGeometry::ShapeOutline(r, SpriteShape::Rectangle, 0);
    auto kept = UiGeometry::FilledOutline(outline, r, c.method, c.origin, c.amount, c.clockwise);
    EXPECT_NEAR(UiGeometry::FanArea(kept), r.width * r.height * c.amount,
                r.width * r.height * 1e-3f);
    for (Vector2 k : c.kept) EXPECT_TRUE(Inside(kept, r.PointAt(k))) << k.x << "," << k.y;
    for (Vector2 d : c.dropped) EXPECT_FALSE(Inside(kept, r.PointAt(d))) << d.x << "," << d.y;
}

INSTANTIATE_TEST_SUITE_P(Cases, FillTable, ::testing::ValuesIn(kFills),
                         [](const auto& i) { return std::string(i.param.name); });

TEST(ImageFill, NothingAndEverything) {
    Rect r(0, 0, 100, 100);
    auto outline = UiGeometry::ShapeOutline(r, SpriteShape::Ellipse, 0);
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Radial360}) {
        EXPECT_TRUE(UiGeometry::FilledOutline(outline, r, m, 0, 0, true).empty());
        EXPECT_NEAR(UiGeometry::FanArea(UiGeometry::FilledOutline(outline, r, m, 0, 1, true)),
                    UiGeometry::FanArea(outline), 1e-3f);
    }
    // Half an ellipse is half its area, whichever way it is cut.
    float full = UiGeometry::FanArea(outline);
    EXPECT_NEAR(full, kPi * 50 * 50, full * 0.01f);
    for (FillMethod m : {FillMethod::Horizontal, FillMethod::Vertical, FillMethod::Radial360})
        EXPECT_NEAR(UiGeometry::FanArea(UiGeometry::FilledOutline(outline, r, m, 0, 0.5f, true)),
                    full * 0.5f, full * 0.01f);
}

TEST(ImageShapes, RoundedCornersTrimTheRectangle) {
    Rect r(0, 0, 200, 100);
    float plain = UiGeometry::FanArea(UiGeometry::ShapeOutline(r, SpriteShape::Rectangle, 0));
    float rounded =
        UiGeometry::FanArea(UiGeometry::ShapeOutline(r, SpriteShape::RoundedRectangle, 20));
    EXPECT_FLOAT_EQ(plain, 20000);
    // Each corner loses a square minus a quarter circle.
    EXPECT_NEAR(rounded, plain - 4 * (400 - kPi * 100), 20);
    // A radius larger than the shape is limited to half its short side.
    float pill =
        UiGeometry::FanArea(UiGeometry::ShapeOutline(r, SpriteShape::RoundedRectangle, 500));
    EXPECT_NEAR(pill, 100 * 100 + kPi * 50 * 50, 80);
}

TEST_F(UiTest, AFilledImageDrawsOnlyItsFillAndASimpleOneIgnoresIt) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Bar", canvas, {0, 0}, {400, 50});
    auto* img = go->AddComponent<Image>();
    img->fillAmount = 0.3f;
    Frame();
    EXPECT_NEAR(UiGeometry::FanArea(img->DrawnPolygon()), 400 * 50, 1);  // Simple: the whole bar
    img->type = ImageType::Filled;
    EXPECT_NEAR(UiGeometry::FanArea(img->DrawnPolygon()), 400 * 50 * 0.3f, 1);
    img->fillAmount = 1.7f;  // clamped
    EXPECT_NEAR(UiGeometry::FanArea(img->DrawnPolygon()), 400 * 50, 1);
    img->fillAmount = 0;
    Frame();
    EXPECT_TRUE(img->DrawnPolygon().empty());
}

}  // namespace
}  // namespace uitest
