// The bot in a running game, driving only the pointer: a small island of the test's own whose
// character walks by a plain floating joystick (anchor where the finger went down, walk towards
// the finger, fixed screen-to-world axes). The real steering lands elsewhere; this shows the
// bot's half of the contract: the tap that starts play, the press, the drag, the stop.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/AutoPlayer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/economy/Shop.h"
#include "tests/game/GameTestKit.h"

using engine::Vector3;

namespace {

// Walks at 4 units a second towards the finger, seen from the anchor; a wall stops it.
class TestJoystickWalker : public MB {
public:
    void Update() override {
        if (!IsPlaying()) return;
        if (IsDown()) anchor = MP();
        if (!IsClick()) return;
        Vector3 d = MP() - anchor;
        float len = std::sqrt(d.x * d.x + d.y * d.y);
        if (len < 1e-5f) return;
        Vector3 dir{d.x / len, 0, d.y / len};
        Vector3 p = transform()->position();
        float step = 4 * DT();
        if (engine::Physics::Raycast(p + Vector3{0, 0.5f, 0}, dir, step + 0.3f)) return;
        transform()->setPosition(p + dir * step);
        walkedFrames++;
    }
    Vector3 anchor;
    int walkedFrames = 0;
};

engine::GameObject* Box(engine::Scene& s, const char* name, const char* tag, Vector3 at,
                        Vector3 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &s);
    go->setTag(tag);
    go->transform()->setPosition(at);
    go->AddComponent<engine::BoxCollider>()->setSize(size);
    return go;
}

float FlatDistance(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

class AutoPlayerDrives : public gametest::QuietLog {
protected:
    // Runs frames with the bot acting before each, as the program does.
    void Play(AutoPlayer& bot, gametest::Game& game, int frames) {
        for (int i = 0; i < frames && !bot.finished(); ++i) {
            bot.BeforeFrame();
            game.Frames(1);
        }
    }
    TempDir dir;
};

}  // namespace

TEST_F(AutoPlayerDrives, ItTapsToPlayThenWalksToTheNearestTreeAndStops) {
    gametest::MainScene scene;
    scene.extra = [](engine::Scene& s) {
        Box(s, "Far tree", "Destructible", {-9, 0.5f, -9}, {1, 1, 1});
        Box(s, "Near tree", "Destructible", {5, 1.5f, 3},
            {3, 3, 3});  // a broad one: it is not in its own way
    };
    gametest::Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());
    auto* walker = A::Player()->gameObject()->AddComponent<TestJoystickWalker>();
    AutoPlayer::Settings settings;
    AutoPlayer bot(*game.runtime().GetSubsystem<engine::InputSystem>(), settings);
    Play(bot, game, 30);
    EXPECT_EQ(GameController::State, GameState::Playing) << "the tap where play begins";
    Play(bot, game, 300);
    Vector3 p = A::Player()->transform()->position();
    EXPECT_LT(FlatDistance(p, {5, 0, 3}) - 1.5f, 1.0f)
        << p.x << "," << p.z << ": within reach of its edge";
    EXPECT_GT(FlatDistance(p, {5, 0, 3}) - 1.5f, 0.0f) << "it stops at the tree, not inside it";
    int walked = walker->walkedFrames;
    Play(bot, game, 60);
    EXPECT_EQ(walker->walkedFrames, walked) << "standing by the tree while the axe works";
    EXPECT_FALSE(bot.finished());
}

TEST_F(AutoPlayerDrives, AWallOnTheWayIsWalkedAround) {
    gametest::MainScene scene;
    scene.extra = [](engine::Scene& s) {
        Box(s, "Tree", "Destructible", {0, 0.5f, 8}, {1, 1, 1});
        Box(s, "Wall", "Untagged", {0, 0.5f, 3}, {4, 2, 0.5f});
    };
    gametest::Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());
    A::Player()->gameObject()->AddComponent<TestJoystickWalker>();
    A::Player()->transform()->setPosition({0, 0, 0});
    AutoPlayer bot(*game.runtime().GetSubsystem<engine::InputSystem>(), {});
    Play(bot, game, 4 * 60);  // 8 units straight, about 3 round the wall's end
    Vector3 p = A::Player()->transform()->position();
    EXPECT_LT(FlatDistance(p, {0, 0, 8}), 1.6f) << p.x << "," << p.z;
}

TEST_F(AutoPlayerDrives, ACompletedLevelIsOneLineWithTheRunsOwnCounts) {
    gametest::MainScene scene;
    scene.extra = [](engine::Scene& s) { Box(s, "Tree", "Destructible", {3, 0.5f, 0}, {1, 1, 1}); };
    gametest::Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());
    A::Player()->gameObject()->AddComponent<TestJoystickWalker>();
    AutoPlayer::Settings settings;
    settings.levels = 1;
    AutoPlayer bot(*game.runtime().GetSubsystem<engine::InputSystem>(), settings);
    std::vector<std::string> lines;
    bot.print = [&](const std::string& l) { lines.push_back(l); };
    Play(bot, game, 30);
    ASSERT_EQ(GameController::State, GameState::Playing);
    // A sale of 25 and a purchase of 15, through the hub as the zones do, then the level ends.
    Singleton<EventManager>::Instance()->OnPlayerBuySell.Invoke(25, Vector3{});
    Play(bot, game, 2);
    Singleton<EventManager>::Instance()->OnPlayerBuySell.Invoke(-15, Vector3{});
    Play(bot, game, 2);
    GameController::Level += 1;  // the ship being finished raises the counter
    A::LevelCompleted();
    Play(bot, game, 5);
    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 0);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "autoplay: level 1 starts, ship progress 0");
    EXPECT_NE(lines[1].find("autoplay: level 1 completed in "), std::string::npos) << lines[1];
    EXPECT_NE(lines[1].find(": coins 100, sold 25, spent 15, upgrades 0, delivered 0"),
              std::string::npos)
        << lines[1];
}

TEST_F(AutoPlayerDrives, ACharacterThatNeverMovesEndsTheRunSayingWhere) {
    gametest::MainScene scene;
    scene.extra = [](engine::Scene& s) { Box(s, "Tree", "Destructible", {6, 0.5f, 0}, {1, 1, 1}); };
    gametest::Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());  // no walker: the drag moves nothing
    AutoPlayer::Settings settings;
    settings.idleTimeLimit = 5;
    AutoPlayer bot(*game.runtime().GetSubsystem<engine::InputSystem>(), settings);
    testing::internal::CaptureStderr();
    Play(bot, game, 60 * 10);
    std::string err = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(bot.finished());
    EXPECT_EQ(bot.exitCode(), 1);
    EXPECT_NE(err.find("stuck at level 1"), std::string::npos) << err;
    EXPECT_NE(err.find("going to the tree or ore at (6.0, 0.0)"), std::string::npos) << err;
}

TEST_F(AutoPlayerDrives, InTheShopItTapsEveryAffordableButtonOnThePanel) {
    int clicks = 0, otherClicks = 0;
    gametest::MainScene scene;
    scene.extra = [&](engine::Scene& s) {
        engine::GameObject* cam = engine::GameObject::Create("Main Camera", &s);
        cam->setTag("MainCamera");
        cam->transform()->SetPositionAndRotation({0, 10, -10}, engine::Quaternion::Euler(40, 0, 0));
        cam->AddComponent<engine::Camera>();
        engine::GameObject* zone = Box(s, "ShopZone", "Shop", {0, 0.5f, 0}, {3, 2, 3});
        zone->GetComponent<engine::BoxCollider>()->setIsTrigger(true);
        // The panel stands open in the world, as the zone shows it.
        engine::GameObject* panel = engine::GameObject::Create("ShopUI", &s);
        panel->transform()->setPosition({0, 2, 2});
        panel->transform()->setLocalScale({0.01f, 0.01f, 0.01f});
        panel->AddComponent<engine::RectTransform>()->sizeDelta = {400, 200};
        panel->AddComponent<engine::Canvas>()->renderMode = engine::RenderMode::WorldSpace;
        auto button = [&](const char* name, engine::Vector2 at, bool interactable, int* count) {
            engine::GameObject* b = engine::GameObject::Create(name, &s);
            b->transform()->SetParent(panel->transform(), false);
            auto* rt = b->AddComponent<engine::RectTransform>();
            rt->sizeDelta = {120, 80};
            rt->anchoredPosition = at;
            b->AddComponent<engine::Image>();
            auto* btn = b->AddComponent<engine::Button>();
            btn->interactable = interactable;
            btn->onClick.AddListener([count, btn] {
                if (++*count == 2) btn->interactable = false;  // the second level is too dear
            });
        };
        button("Greyed", {-130, 0}, false, &otherClicks);
        button("Speed", {130, 0}, true, &clicks);
        zone->AddComponent<Shop>()->ShopUI = panel->transform();
    };
    gametest::Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());
    A::Player()->transform()->setPosition({0, 0, 0});  // inside the shop zone, nothing to cut
    game.Frames(1);
    Player::shop->OpenShop();  // as the character's entering the zone does
    game.Frames(20);
    AutoPlayer bot(*game.runtime().GetSubsystem<engine::InputSystem>(), {});
    Play(bot, game, 4 * 60);
    EXPECT_EQ(clicks, 2) << "each affordable level bought by a tap on its button";
    EXPECT_EQ(otherClicks, 0) << "a greyed-out button is left alone";
}
