// World-space panels and labels: placed by their Transform in the scene, drawn where the main
// camera sees them, hidden behind it, and clickable there; behind screen-space UI.
#include <gtest/gtest.h>

#include "UiTestKit.h"
#include "engine/render/Camera.h"

namespace uitest {
namespace {

class WorldSpaceTest : public UiTest {
protected:
    WorldSpaceTest() {
        GameObject* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        camera = go->AddComponent<Camera>();  // at the origin, looking along +z
    }
    // A world canvas of 200x100 units at local scale 0.01 (2 x 1 world units).
    GameObject* MakePanel(Vector3 position) {
        GameObject* go = GameObject::Create("Panel");
        go->transform()->setPosition(position);
        go->transform()->setLocalScale({0.01f, 0.01f, 0.01f});
        auto* rt = go->AddComponent<RectTransform>();
        rt->sizeDelta = {200, 100};
        go->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
        return go;
    }
    Rect Projected(Vector3 center, float halfW, float halfH) {
        Vector3 a = camera->WorldToScreenPoint(center + Vector3(-halfW, -halfH, 0));
        Vector3 b = camera->WorldToScreenPoint(center + Vector3(halfW, halfH, 0));
        return Rect::MinMaxRect(a.x, a.y, b.x, b.y);
    }
    Camera* camera = nullptr;
};

TEST_F(WorldSpaceTest, APanelProjectsWhereItsObjectIs) {
    GameObject* panel = MakePanel({1, 0.5f, 10});
    Frame();
    auto* rt = panel->GetComponent<RectTransform>();
    ExpectRectNear(rt->screenRect(), Projected({1, 0.5f, 10}, 1, 0.5f), 0.05f);

    // A label on it, offset by its anchored position in panel units.
    GameObject* label = MakeElement("Label", panel, {50, 0}, {40, 20});
    label->AddComponent<Text>()->text = "12";
    Frame();
    Vector3 world = label->transform()->position();
    EXPECT_NEAR(world.x, 1.5f, 1e-4f);
    EXPECT_NEAR(world.y, 0.5f, 1e-4f);
    EXPECT_NEAR(world.z, 10, 1e-4f);
    ExpectRectNear(label->GetComponent<RectTransform>()->screenRect(),
                   Projected({1.5f, 0.5f, 10}, 0.2f, 0.1f), 0.05f);
    EXPECT_TRUE(ui->WasDrawn(label->GetComponent<Text>()));

    // Moving the object (a label following a character) moves it on screen.
    panel->transform()->setPosition({-2, 0, 20});
    Frame();
    ExpectRectNear(rt->screenRect(), Projected({-2, 0, 20}, 1, 0.5f), 0.05f);
}

TEST_F(WorldSpaceTest, ATextWithNoCanvasIsAWorldLabel) {
    GameObject* go = GameObject::Create("FloatingText");
    go->transform()->setPosition({0, 1, 5});
    go->transform()->setLocalScale({0.01f, 0.01f, 0.01f});
    auto* text = go->AddComponent<Text>();  // its RectTransform comes with it
    text->text = "+$120";
    go->GetComponent<RectTransform>()->sizeDelta = {300, 100};
    Frame();
    EXPECT_TRUE(ui->WasDrawn(text));
    ExpectRectNear(go->GetComponent<RectTransform>()->screenRect(),
                   Projected({0, 1, 5}, 1.5f, 0.5f), 0.05f);
}

TEST_F(WorldSpaceTest, BehindTheCameraItIsNeitherDrawnNorHit) {
    GameObject* panel = MakePanel({0, 0, -10});
    int clicks = 0;
    GameObject* b = MakeElement("Button", panel, {0, 0}, {200, 100});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    EXPECT_FALSE(ui->WasDrawn(b->GetComponent<Image>()));
    EXPECT_EQ(panel->GetComponent<RectTransform>()->screenRect().width, 0);
    Tap(Px({0, 0}));  // the mirror image of where it would be in front
    EXPECT_EQ(clicks, 0);

    panel->transform()->setPosition({0, 0, 10});
    Frame();
    EXPECT_TRUE(ui->WasDrawn(b->GetComponent<Image>()));
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldSpaceTest, AButtonOnATiltedPanelIsHitWhereItIsSeen) {
    GameObject* panel = MakePanel({0, 0, 8});
    panel->transform()->setEulerAngles({40, 30, 0});  // leaning away from the camera
    int clicks = 0;
    GameObject* b = MakeElement("Buy", panel, {60, 20}, {60, 40});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    Vector3 centre = camera->WorldToScreenPoint(b->transform()->position());
    Tap({centre.x, centre.y});
    EXPECT_EQ(clicks, 1);
    // Just outside its projected corner, along the panel's own x axis.
    Vector3 outside = camera->WorldToScreenPoint(b->transform()->TransformPoint({40, 0, 0}));
    Tap({outside.x, outside.y});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldSpaceTest, ClosedAtScaleZeroItShowsNothingAndTakesNoPress) {
    GameObject* panel = MakePanel({0, 0, 10});
    panel->transform()->setLocalScale({0, 0, 0});  // a shop panel before it pops up
    int clicks = 0;
    GameObject* b = MakeElement("Buy", panel, {0, 0}, {200, 100});
    b->AddComponent<Image>();
    b->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Frame();
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(ui->WasDrawn(b->GetComponent<Image>()));
}

TEST_F(WorldSpaceTest, ScreenSpaceUiIsOverWorldPanels) {
    GameObject* panel = MakePanel({0, 0, 10});
    int worldClicks = 0, screenClicks = 0;
    GameObject* wb = MakeElement("World", panel, {0, 0}, {200, 100});
    auto* worldImage = wb->AddComponent<Image>();
    wb->AddComponent<Button>()->onClick.AddListener([&] { ++worldClicks; });
    GameObject* canvas = MakeCanvas();
    Button* sb = MakeButton("Screen", canvas, {0, 0}, {100, 100}, &screenClicks);
    Frame();
    Tap(Px({0, 0}));
    EXPECT_EQ(screenClicks, 1);
    EXPECT_EQ(worldClicks, 0);
    // Drawn first, so it is under.
    const auto& drawn = ui->drawnLastFrame();
    auto at = [&](const Component* c) {
        return std::find(drawn.begin(), drawn.end(), c) - drawn.begin();
    };
    EXPECT_LT(at(worldImage), at(sb->GetComponent<Image>()));

    Tap(Px({0, 70}));  // beside the screen button, still on the world one
    EXPECT_EQ(worldClicks, 1);
}

TEST_F(WorldSpaceTest, NearerPanelsDrawOverFartherOnes) {
    GameObject* far = MakePanel({0, 0, 20});
    GameObject* near = MakePanel({0, 0, 10});
    auto* farImage = far->AddComponent<Image>();
    auto* nearImage = near->AddComponent<Image>();
    Frame();
    const auto& drawn = ui->drawnLastFrame();
    auto at = [&](const Component* c) {
        return std::find(drawn.begin(), drawn.end(), c) - drawn.begin();
    };
    EXPECT_LT(at(farImage), at(nearImage));
    far->transform()->setPosition({0, 0, 5});
    Frame();
    EXPECT_LT(at(nearImage), at(farImage));
}

}  // namespace
}  // namespace uitest
