// Drag steering on level 1's island through scripted pointer events: the anchor, the heading,
// full speed whatever the offset, release, and control taken away once the ship is finished;
// then the jump aboard, measured from the positions it passes through.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PlayedIsland.h"

namespace {

using gametest::PlayedIsland;

class PlayerMovement : public PlayedIsland {};

void ExpectNear(Vector3 got, Vector3 want, float tol, const char* what) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

TEST_F(PlayerMovement, APressWithoutMovingLeavesTheCharacterStill) {
    const Vector3 before = Feet();
    Down(270, 300);
    Frames(20);
    EXPECT_FALSE(Walking());
    ExpectNear(body->velocity(), Vector3::zero(), 1e-5f, "velocity");
    EXPECT_NEAR(Feet().x, before.x, 1e-4f);
    EXPECT_NEAR(Feet().z, before.z, 1e-4f);
    ExpectNear(controller->mp, {270, 300, 0}, 1e-4f, "the anchor is the press point");
}

// One press, then the finger moved once and held: where the anchor ends and which way the
// character walks. The speed is always the full one.
TEST_F(PlayerMovement, TheDragFromTheAnchorPicksTheHeadingAtFullSpeed) {
    struct Case {
        const char* what;
        Vector2 to;
        Vector3 anchor, forward;
    } cases[] = {
        {"300 px up: anchor trails 100 px below the finger", {270, 600}, {270, 500, 0}, {0, 0, 1}},
        {"1 px right: full speed, anchor stays", {271, 300}, {270, 300, 0}, {1, 0, 0}},
        {"50 px down: within the radius", {270, 250}, {270, 300, 0}, {0, 0, -1}},
        {"400 px left", {-130, 300}, {-30, 300, 0}, {-1, 0, 0}},
        {"up and right at 45 degrees",
         {270 + 300, 600},
         {270 + 300 - 70.7107f, 600 - 70.7107f, 0},
         {0.7071068f, 0, 0.7071068f}},
    };
    for (const Case& c : cases) {
        Down(270, 300);
        Frames();
        Move(c.to.x, c.to.y);
        Frames();
        EXPECT_TRUE(Walking()) << c.what;
        ExpectNear(controller->mp, c.anchor, 1e-3f, c.what);
        ExpectNear(player->transform()->forward(), c.forward, 1e-4f, c.what);
        const float speed = A::GS()->PLAYER_Speed;
        ExpectNear(body->velocity(), c.forward * speed, 1e-3f, c.what);
        Up(c.to.x, c.to.y);
        Frames();
    }
}

TEST_F(PlayerMovement, DraggingWalksOverTheGroundAndReleaseStopsOnThatFrame) {
    const float speed = A::GS()->PLAYER_Speed;
    ASSERT_GT(speed, 1) << "the scene sets a walking speed";
    EXPECT_FLOAT_EQ(controller->speed, speed) << "taken from the tuning";

    const Vector3 start = Feet();
    Down(270, 300);
    Frames();
    Move(270, 600);
    Frames(30);  // half a second
    const Vector3 walked = Feet() - start;
    EXPECT_NEAR(walked.z, speed * 0.5f, speed * 0.04f) << "towards +z at the walking speed";
    EXPECT_NEAR(walked.x, 0, 0.05f);
    EXPECT_NEAR(Feet().y, GroundY(Feet().x, Feet().z), 0.02f) << "on the ground";

    Move(270, 450);  // back past the anchor (500): turns about at once
    Frames();
    ExpectNear(player->transform()->forward(), {0, 0, -1}, 1e-4f, "turned about");
    ExpectNear(body->velocity(), {0, 0, -speed}, 1e-3f, "full speed the other way");
    ExpectNear(controller->mp, {270, 500, 0}, 1e-3f, "within the radius the anchor stays");

    Up(270, 450);
    Frames();
    EXPECT_FALSE(Walking());
    ExpectNear(body->velocity(), Vector3::zero(), 1e-5f, "stopped on the release frame");
    const Vector3 stopped = Feet();
    Frames(10);
    EXPECT_NEAR((Feet() - stopped).magnitude(), 0, 1e-3f) << "and stays";
}

TEST_F(PlayerMovement, AfterTheShipIsFinishedTouchesDoNothing) {
    Ship* ship = TheShip();
    ASSERT_NE(ship, nullptr);
    Singleton<EventManager>::Instance()->OnBuildFinished.Invoke(ship);
    EXPECT_FALSE(player->gameObject()->GetComponent<engine::Collider>()->enabled())
        << "zones are left behind";
    Frames();
    EXPECT_TRUE(Walking()) << "drifting towards the ship";
    Frames(70);  // the drift lasts a second
    EXPECT_FALSE(Walking());
    ExpectNear(body->velocity(), Vector3::zero(), 1e-5f, "waiting");

    const Vector3 waiting = Feet();
    const Quaternion facing = player->transform()->rotation();
    Down(270, 300);
    Frames();
    Move(270, 600);
    Frames(20);
    Up(270, 600);
    Frames();
    EXPECT_FALSE(Walking());
    ExpectNear(body->velocity(), Vector3::zero(), 1e-5f, "no steering");
    EXPECT_NEAR((Feet() - waiting).magnitude(), 0, 1e-4f);
    EXPECT_NEAR(Quaternion::Angle(player->transform()->rotation(), facing), 0, 1e-3f);
    EXPECT_EQ(GameController::State, GameState::Playing);
}

// jumpTime 1 and jumpHeight 10, the seat within jumping distance when the ship settles: the
// jump starts at once, and halfway across the character is 10 above the straight line.
TEST_F(PlayerMovement, TheJumpAboardArcsOverTheStraightLineToTheSeat) {
    Ship* ship = TheShip();
    ASSERT_NE(ship, nullptr);
    ASSERT_NE(ship->playerSeat, nullptr);
    controller->jumpTime = 1;
    controller->jumpHeight = 10;
    controller->JumpDistance = 100;
    int boarded = 0;
    Singleton<EventManager>::Instance()->OnPlayerBoardShip.AddListener([&] { ++boarded; });
    Singleton<EventManager>::Instance()->OnBuildFinished.Invoke(ship);
    Frames(70);

    const Vector3 start = Feet();
    Singleton<EventManager>::Instance()->OnShipStabilizedOnWater.Invoke(ship);
    struct Sample {
        Vector3 pos, seat;
    };
    std::vector<Sample> samples;
    for (int i = 0; i < 70 && !boarded; ++i) {
        Frames();
        samples.push_back({Feet(), ship->playerSeat->position()});
    }
    ASSERT_EQ(boarded, 1) << "landing is announced once";
    EXPECT_GE(samples.size(), 59u) << "the arc takes the whole second";
    EXPECT_LE(samples.size(), 62u);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(player->transform()->parent(), ship->transform()) << "rides with the ship";

    // The frame nearest to halfway across, measured on the ground plane.
    const Sample* mid = nullptr;
    float best = 1;
    float midU = 0;
    for (const Sample& s : samples) {
        const Vector3 across{s.seat.x - start.x, 0, s.seat.z - start.z};
        const float u =
            Vector3::Dot({s.pos.x - start.x, 0, s.pos.z - start.z}, across) / across.sqrMagnitude();
        if (std::abs(u - 0.5f) < best) {
            best = std::abs(u - 0.5f);
            mid = &s;
            midU = u;
        }
    }
    ASSERT_NE(mid, nullptr);
    EXPECT_LT(best, 0.01f);
    const float lineY = start.y + (mid->seat.y - start.y) * midU;
    EXPECT_NEAR(mid->pos.y - lineY, 10, 0.05f);

    // Then it turns to face the way the ship sails.
    Frames(70);
    EXPECT_GT(Vector3::Dot(player->transform()->forward(), Vector3::right()), 0.95f);
}

}  // namespace

namespace {

// Without a finger, the arrows and WASD steer as a drag would: the screen's up is away from
// the camera, at full speed, and letting go stops the character.
TEST_F(PlayerMovement, ArrowKeysAndWasdSteerLikeADragAndStopOnRelease) {
    using engine::KeyCode;
    struct Case {
        const char* what;
        std::vector<KeyCode> keys;
        Vector3 forward;
    } cases[] = {
        {"W walks away from the camera", {KeyCode::W}, {0, 0, 1}},
        {"the down arrow towards it", {KeyCode::DownArrow}, {0, 0, -1}},
        {"D to the right", {KeyCode::D}, {1, 0, 0}},
        {"left arrow and W together: up and left",
         {KeyCode::LeftArrow, KeyCode::W},
         {-0.7071068f, 0, 0.7071068f}},
    };
    for (const Case& c : cases) {
        for (KeyCode k : c.keys) KeyDown(k);
        Frames(2);
        EXPECT_TRUE(Walking()) << c.what;
        ExpectNear(player->transform()->forward(), c.forward, 1e-4f, c.what);
        ExpectNear(body->velocity(), c.forward * A::GS()->PLAYER_Speed, 1e-3f, c.what);
        for (KeyCode k : c.keys) KeyUp(k);
        Frames(2);
        EXPECT_FALSE(Walking()) << c.what;
        ExpectNear(body->velocity(), Vector3::zero(), 1e-5f, c.what);
    }
}

}  // namespace
