// Anchor layout on a screen-space canvas under two screen shapes, canvas scaling, nesting,
// and the Transform kept in step with the layout (both ways).
#include <gtest/gtest.h>

#include "UiTestKit.h"

namespace uitest {
namespace {

struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect onTall;    // canvas units on a 1080x1920 screen (scale 1)
    Rect onTaller;  // canvas units on a 540x1200 screen: width matched, scale 0.5, canvas 1080x2400
};

// Failures name the case, not its bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

const LayoutCase kCases[] = {
    {"centre point",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {200, 100},
     {0, 0},
     {440, 910, 200, 100},
     {440, 1150, 200, 100}},
    {"top-left corner with offset",
     {0, 1},
     {0, 1},
     {0, 1},
     {300, 80},
     {20, -30},
     {20, 1810, 300, 80},
     {20, 2290, 300, 80}},
    {"stretched both ways, inset",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {-40, -40},
     {0, 0},
     {20, 20, 1040, 1880},
     {20, 20, 1040, 2360}},
    {"bottom bar stretched across",
     {0, 0},
     {1, 0},
     {0.5f, 0},
     {0, 150},
     {0, 50},
     {0, 50, 1080, 150},
     {0, 50, 1080, 150}},
    {"pivot at bottom-right",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {1, 0},
     {100, 100},
     {0, 0},
     {440, 960, 100, 100},
     {440, 1200, 100, 100}},
    {"stretched right half, shifted",
     {0.5f, 0},
     {1, 1},
     {0, 0},
     {-10, 0},
     {5, 0},
     {545, 0, 530, 1920},
     {545, 0, 530, 2400}},
};

class AnchorLayout : public UiTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(AnchorLayout, PlacesTheRectangleOnBothScreens) {
    const LayoutCase& c = GetParam();
    GameObject* canvas = MakeCanvas();
    GameObject* go = GameObject::Create("Element");
    go->transform()->SetParent(canvas->transform(), false);
    auto* rt = go->AddComponent<RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->sizeDelta = c.sizeDelta;
    rt->anchoredPosition = c.anchoredPosition;

    Screen::Set(1080, 1920);
    Frame();
    ExpectRectNear(rt->screenRect(), c.onTall);
    EXPECT_NEAR(rt->rect().width, c.onTall.width, 0.01f);

    Screen::Set(540, 1200);
    Frame();
    const Rect& t = c.onTaller;
    ExpectRectNear(rt->screenRect(), Rect(t.x * 0.5f, t.y * 0.5f, t.width * 0.5f, t.height * 0.5f));
    EXPECT_NEAR(rt->rect().height, t.height, 0.01f);  // local sizes stay in canvas units
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorLayout, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

TEST(CanvasScale, FollowsWidthHeightOrABlend) {
    Runtime runtime;
    auto* go = GameObject::Create("Canvas");
    auto* c = go->AddComponent<Canvas>();
    Screen::Set(1080, 2400);
    c->matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(c->ComputedScaleFactor(), 1.0f);
    c->matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(c->ComputedScaleFactor(), 1.25f);
    c->matchWidthOrHeight = 0.5f;
    EXPECT_NEAR(c->ComputedScaleFactor(), std::sqrt(1.25f), 1e-5f);
    c->uiScaleMode = ScaleMode::ConstantPixelSize;
    c->scaleFactor = 2;
    EXPECT_FLOAT_EQ(c->ComputedScaleFactor(), 2.0f);
    Screen::Set(540, 960);
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParentsRectangle) {
    GameObject* canvas = MakeCanvas();
    GameObject* panel = MakeElement("Panel", canvas, {0, 0}, {400, 400});
    GameObject* left = GameObject::Create("LeftHalf");
    left->transform()->SetParent(panel->transform(), false);
    auto* rt = left->AddComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {0.5f, 1};
    rt->sizeDelta = {0, 0};
    rt->pivot = {0, 0};
    Frame();
    ExpectRectNear(rt->screenRect(), {340, 760, 200, 400});

    // Resizing the parent moves and stretches the child with it.
    panel->GetComponent<RectTransform>()->sizeDelta = {600, 200};
    Frame();
    ExpectRectNear(rt->screenRect(), {240, 860, 300, 200});
}

TEST_F(UiTest, ScaleAndRotationComeFromTheTransform) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Scaled", canvas, {100, 0}, {200, 100});
    go->transform()->setLocalScale({0.5f, 0.5f, 1});
    Frame();
    ExpectRectNear(go->GetComponent<RectTransform>()->screenRect(), {590, 935, 100, 50});

    go->transform()->setLocalScale({1, 1, 1});
    go->transform()->setLocalEulerAngles({0, 0, 90});
    Frame();
    // A quarter turn swaps the rectangle's extents about its pivot.
    ExpectRectNear(go->GetComponent<RectTransform>()->screenRect(), {590, 860, 100, 200}, 0.05f);
}

TEST_F(UiTest, ContainsScreenPointFollowsTheTurnedRectangleNotItsBox) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Diamond", canvas, {0, 0}, {200, 200});
    go->transform()->setLocalEulerAngles({0, 0, 45});
    auto* rt = go->GetComponent<RectTransform>();
    Frame();
    EXPECT_TRUE(rt->ContainsScreenPoint(Px({0, 0})));
    EXPECT_TRUE(rt->ContainsScreenPoint(Px({0, 135})));   // towards a tip
    EXPECT_FALSE(rt->ContainsScreenPoint(Px({95, 95})));  // a corner of the bounding box
    EXPECT_GT(rt->screenRect().width, 280);               // the box is 200 * sqrt(2) wide
    Vector2 local;
    ASSERT_TRUE(rt->ScreenPointToLocal(Px({0, 141.42f / 2}), local));
    EXPECT_NEAR(local.x, 50, 0.01f);
    EXPECT_NEAR(local.y, 50, 0.01f);
}

TEST_F(UiTest, MovingTheTransformMovesTheAnchoredPosition) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Marker", canvas, {30, 40}, {50, 50});
    auto* rt = go->GetComponent<RectTransform>();
    Frame();
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x,
                    30);  // pivot relative to the parent's pivot

    go->transform()->setLocalPosition({-95, 0, 0});  // code placing a marker by its Transform
    Frame();
    EXPECT_FLOAT_EQ(rt->anchoredPosition.x, -95);
    EXPECT_FLOAT_EQ(rt->anchoredPosition.y, 0);
    ExpectRectNear(rt->screenRect(), {540 - 95 - 25, 960 - 25, 50, 50});

    // And the other way: a new anchored position reaches the Transform.
    rt->anchoredPosition = {10, 10};
    Frame();
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().y, 10);
}

TEST_F(UiTest, OffsetsAndSizeSettersKeepTheOtherEdges) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Box", canvas, {0, 0}, {100, 100});
    auto* rt = go->GetComponent<RectTransform>();
    rt->setOffsetMax({150, 50});  // right edge out by 100, top unchanged
    EXPECT_FLOAT_EQ(rt->offsetMin().x, -50);
    EXPECT_FLOAT_EQ(rt->sizeDelta.x, 200);
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 500);
    Frame();
    EXPECT_FLOAT_EQ(rt->rect().width, 500);
    EXPECT_FLOAT_EQ(rt->rect().height, 1920);
}

}  // namespace
}  // namespace uitest

namespace uitest {
namespace {

// The canvas and parent links are kept between calls; each change of structure must be seen.
TEST_F(UiTest, ReparentingAndCanvasChangesAreSeenAtOnce) {
    GameObject* screenCanvas = MakeCanvas("Screen");
    GameObject* worldCanvas = MakeCanvas("World");
    worldCanvas->GetComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    GameObject* panel = GameObject::Create("Panel");
    panel->transform()->SetParent(screenCanvas->transform(), false);
    auto* panelRt = panel->AddComponent<RectTransform>();
    GameObject* leaf = GameObject::Create("Leaf");
    leaf->transform()->SetParent(panel->transform(), false);
    auto* leafRt = leaf->AddComponent<RectTransform>();
    Frame();
    EXPECT_EQ(leafRt->canvas(), screenCanvas->GetComponent<Canvas>());
    EXPECT_EQ(leafRt->parentRect(), panelRt);
    EXPECT_TRUE(leafRt->isScreenSpace());

    // The grandparent changes: the leaf's own parent link is the same, its canvas is not.
    panel->transform()->SetParent(worldCanvas->transform(), false);
    EXPECT_EQ(leafRt->canvas(), worldCanvas->GetComponent<Canvas>());
    EXPECT_EQ(leafRt->root(), worldCanvas->GetComponent<RectTransform>());
    EXPECT_FALSE(leafRt->isScreenSpace());

    // Out of any UI tree, then a canvas of its own.
    leaf->transform()->SetParent(nullptr, false);
    EXPECT_EQ(leafRt->parentRect(), nullptr);
    EXPECT_EQ(leafRt->canvas(), nullptr);
    auto* own = leaf->AddComponent<Canvas>();
    EXPECT_EQ(leafRt->canvas(), own);
    EXPECT_TRUE(leafRt->isScreenSpace());

    // Back under the panel; the world canvas goes away at the end of the frame.
    leaf->transform()->SetParent(panel->transform(), false);
    EXPECT_EQ(leafRt->canvas(), worldCanvas->GetComponent<Canvas>());
    Destroy(worldCanvas->GetComponent<Canvas>());
    Frame();
    EXPECT_EQ(leafRt->canvas(), nullptr);
    EXPECT_EQ(leafRt->root(), worldCanvas->GetComponent<RectTransform>());
}

// A child moved to another canvas lays out in its new parent's rectangle in the next frame.
TEST_F(UiTest, AMovedElementLaysOutInItsNewParent) {
    GameObject* canvas = MakeCanvas();
    GameObject* left = GameObject::Create("Left");
    left->transform()->SetParent(canvas->transform(), false);
    auto* leftRt = left->AddComponent<RectTransform>();
    leftRt->anchorMin = {0, 0};
    leftRt->anchorMax = {0.5f, 1};
    leftRt->sizeDelta = {0, 0};
    GameObject* right = GameObject::Create("Right");
    right->transform()->SetParent(canvas->transform(), false);
    auto* rightRt = right->AddComponent<RectTransform>();
    rightRt->anchorMin = {0.5f, 0};
    rightRt->anchorMax = {1, 1};
    rightRt->sizeDelta = {0, 0};
    GameObject* item = GameObject::Create("Item");
    item->transform()->SetParent(left->transform(), false);
    auto* itemRt = item->AddComponent<RectTransform>();
    itemRt->Stretch();
    Frame();
    ExpectRectNear(itemRt->screenRect(), Rect(0, 0, 540, 1920));
    item->transform()->SetParent(right->transform(), false);
    itemRt->Stretch();
    Frame();
    ExpectRectNear(itemRt->screenRect(), Rect(540, 0, 540, 1920));
}

}  // namespace
}  // namespace uitest
