// The autoplay bot's decisions, each shown on a small fixture: where it walks next, which finger
// position walks that way, how it gets round what blocks it, when it counts as stuck, and where
// a world point appears on the screen.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/AutoPlayer.h"
#include "app/BotPlanner.h"
#include "app/BotSteering.h"
#include "app/StuckDetector.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using engine::Vector2;
using engine::Vector3;

namespace {

bot::View Island() {
    bot::View v;
    v.player = {0, 0, 0};
    v.capacity = 10;
    v.coins = 0;
    v.destructibles = {{1, {5, 0, 0}}, {2, {-3, 0, 1}}, {3, {0, 0, 9}}};
    v.sell = Vector3{-6, 0, -4};
    v.shop = Vector3{-6, 0, 1};
    v.build = Vector3{4, 0, -2};
    return v;
}

}  // namespace

TEST(BotPlanner, ChoosesWhatAPlayerWouldDoNext) {
    struct Case {
        const char* what;
        void (*change)(bot::View&);
        std::set<bot::TargetId> skipped;
        bot::GoalKind kind;
        bot::TargetId id;
    };
    const Case cases[] = {
        {"room on the stack: the nearest tree", [](bot::View&) {}, {}, bot::GoalKind::Cut, 2},
        {"a skipped tree is passed over", [](bot::View&) {}, {2}, bot::GoalKind::Cut, 1},
        {"a grounded item close by comes first",
         [](bot::View& v) {
             v.looseItems = {{7, {1, 0, 1}}};
         },
         {},
         bot::GoalKind::Collect,
         7},
        {"an item far away waits while trees remain",
         [](bot::View& v) {
             v.looseItems = {{7, {20, 0, 0}}};
         },
         {},
         bot::GoalKind::Cut,
         2},
        {"a full stack with gold goes to the sell zone",
         [](bot::View& v) {
             v.stack = 10;
             v.gold = 3;
             v.buildable = 7;
         },
         {},
         bot::GoalKind::Sell,
         0},
        {"gold sold, an affordable upgrade: the shop",
         [](bot::View& v) {
             v.stack = 10;
             v.buildable = 10;
             v.coins = 50;
             v.cheapestUpgrade = 15;
         },
         {},
         bot::GoalKind::Shop,
         0},
        {"the shop sold nothing at these coins: the build zone",
         [](bot::View& v) {
             v.stack = 10;
             v.buildable = 10;
             v.coins = 50;
             v.cheapestUpgrade = 15;
             v.shopTriedAtTheseCoins = true;
         },
         {},
         bot::GoalKind::Build,
         0},
        {"too few coins: straight to the build zone",
         [](bot::View& v) {
             v.stack = 10;
             v.buildable = 10;
             v.coins = 14;
             v.cheapestUpgrade = 15;
         },
         {},
         bot::GoalKind::Build,
         0},
        {"nothing left to cut: deliver what is carried",
         [](bot::View& v) {
             v.destructibles.clear();
             v.stack = 2;
             v.buildable = 2;
         },
         {},
         bot::GoalKind::Build,
         0},
        {"nothing to cut, nothing carried, nothing to buy: nothing to do",
         [](bot::View& v) { v.destructibles.clear(); },
         {},
         bot::GoalKind::None,
         0},
        {"every tree skipped: a far item is still worth the walk",
         [](bot::View& v) {
             v.looseItems = {{9, {30, 0, 0}}};
         },
         {1, 2, 3},
         bot::GoalKind::Collect,
         9},
    };
    for (const Case& c : cases) {
        bot::View v = Island();
        c.change(v);
        bot::Goal g = bot::ChooseGoal(v, c.skipped);
        EXPECT_EQ(int(g.kind), int(c.kind)) << c.what;
        EXPECT_EQ(g.id, c.id) << c.what;
    }
}

TEST(BotSteering, TheFingerSitsFromTheAnchorAlongTheWorldDirection) {
    struct Case {
        Vector3 dir;
        Vector2 finger;
    };
    const Vector2 anchor{270, 400};
    for (const Case& c : {Case{{0, 0, 1}, {270, 460}},     // world +z: screen up
                          Case{{1, 0, 0}, {330, 400}},     // world +x: screen right
                          Case{{0, 0, -5}, {270, 340}},    // length does not matter
                          Case{{-3, 7, 0}, {210, 400}},    // height does not matter
                          Case{{0, 0, 0}, {270, 400}}}) {  // no direction: on the anchor
        Vector2 f = bot::JoystickFinger(anchor, c.dir, 60);
        EXPECT_NEAR(f.x, c.finger.x, 1e-4f) << c.dir.x << "," << c.dir.z;
        EXPECT_NEAR(f.y, c.finger.y, 1e-4f) << c.dir.x << "," << c.dir.z;
    }
    Vector2 diag = bot::JoystickFinger(anchor, {1, 0, 1}, 60);
    EXPECT_NEAR(std::hypot(diag.x - anchor.x, diag.y - anchor.y), 60, 1e-3f);
}

TEST(BotSteering, AroundAWallTheNearestFreeHeadingWins) {
    // A wall straight ahead and 20 degrees to the right: the free heading is 20 degrees left.
    auto blocked = [](Vector3 d) {
        return d.z > 0.95f || (d.x > 0.3f && d.x < 0.4f && d.z > 0.9f);
    };
    auto h = bot::FreeHeading({0, 0, 1}, blocked);
    ASSERT_TRUE(h.has_value());
    EXPECT_NEAR(std::atan2(h->x, h->z) * 180 / 3.14159265f, -20, 0.01f);
    EXPECT_FALSE(bot::FreeHeading({0, 0, 1}, [](Vector3) { return true; }).has_value())
        << "boxed in";
    auto back = bot::FreeHeading({0, 0, 1}, [](Vector3 d) { return d.z > -0.99f; });
    ASSERT_TRUE(back.has_value()) << "only the way back is free";
    EXPECT_NEAR(back->z, -1, 1e-4f);
    EXPECT_FALSE(bot::FreeHeading({0, 3, 0}, [](Vector3) { return false; }).has_value())
        << "no horizontal part";
    // Following a wall on its left side: the left sweep wins even where the right is as free.
    auto ahead = [](Vector3 d) { return d.z > 0.99f; };
    auto left = bot::FreeHeading({0, 0, 1}, ahead, 20, -1);
    ASSERT_TRUE(left.has_value());
    EXPECT_LT(left->x, 0);
    EXPECT_EQ(bot::TurnSide({0, 0, 1}, *left), -1);
    auto nearLeft = bot::FreeHeading(
        {0, 0, 1}, [](Vector3 d) { return d.z > 0.99f || d.x < 0; }, 20, -1);
    ASSERT_TRUE(nearLeft.has_value()) << "the kept side is blocked all round: the other one";
    EXPECT_GT(nearLeft->x, 0);
}

TEST(BotStuckDetector, OnlyProgressWithinTheWindowKeepsTheBotGoing) {
    bot::StuckDetector d(3, 0.3f);
    float t = 0;
    for (float dist = 10; dist > 5; dist -= 0.05f, t += 0.1f)
        EXPECT_FALSE(d.Update(t, dist)) << "closing in";
    // Pressed against a wall: the distance only wobbles.
    bool stuck = false;
    float since = t;
    for (int i = 0; i < 40 && !stuck; ++i, t += 0.1f) stuck = d.Update(t, 5 + 0.1f * float(i % 2));
    EXPECT_TRUE(stuck);
    // The window counts from the last real gain (at most 0.6 s before the wall was met).
    EXPECT_GE(t - since, 2.4f) << "not before the window is over";
    EXPECT_LE(t - since, 3.15f) << "soon after it";
    EXPECT_FALSE(d.Update(t, 5)) << "a fresh window after a report";
}

TEST(BotSteering, AWorldPointProjectsThroughTheMainCamera) {
    engine::Runtime rt;
    engine::Screen::Set(540, 960);
    engine::GameObject* go = engine::GameObject::Create("Main Camera");
    go->transform()->SetPositionAndRotation({0, 10, -10}, engine::Quaternion::Euler(45, 0, 0));
    auto* cam = go->AddComponent<engine::Camera>();
    // The point the camera looks at lands in the middle of the screen.
    auto mid = bot::ScreenPointOf(*cam, {0, 0, 0});
    ASSERT_TRUE(mid.has_value());
    EXPECT_NEAR(mid->x, 270, 0.5f);
    EXPECT_NEAR(mid->y, 480, 0.5f);
    auto right = bot::ScreenPointOf(*cam, {2, 0, 0});
    ASSERT_TRUE(right.has_value());
    EXPECT_GT(right->x, 280) << "world +x is to the right";
    EXPECT_FALSE(bot::ScreenPointOf(*cam, {0, 10, -20}).has_value()) << "behind the camera";
    EXPECT_FALSE(bot::ScreenPointOf(*cam, {500, 0, 0}).has_value()) << "off the screen";
}

TEST(AutoPlayer, TheLevelLineCarriesWhatTheTestsCount) {
    AutoPlayLevel l{2, 95.31f, 130, 80, 40, 2, 37};
    EXPECT_EQ(AutoPlayer::LevelLine(l),
              "autoplay: level 2 completed in 95.3 s: coins 130, sold 80, spent 40, upgrades 2, "
              "delivered 37");
}
