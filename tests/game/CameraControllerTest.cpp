// The camera rig: the offset kept from the player, the smooth catch-up, the end glide behind
// the settled ship, the timed move and the shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "game/base/A.h"
#include "game/presentation/CamRot.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/Follow.h"
#include "tests/game/ShipFixture.h"
#include "toolkit/Rnd.h"

namespace {

using engine::GameObject;

// Each test calls Boot itself, because smoothing has to be chosen before the scene loads. The
// pointers below are null until then.
class CameraRig : public gametest::QuietLog {
protected:
    void Boot(bool smooth = false) {
        // Captures the flag by value, since the function runs later, when the scene is built.
        scene_.extra = [smooth](engine::Scene& into) {
            GameObject* player = into.FindRoot("Player");
            player->transform()->setPosition({1, 0, 2});
            GameObject* rig = into.FindRoot("CameraRig");
            rig->transform()->setPosition({1, 10, -8});
            // This pointer and the player and rig above hide the members of the same names, which
            // are set only after the first frame.
            auto* cm = rig->GetComponent<CameraController>();
            cm->followTf = player->transform();
            cm->isSmooth = smooth;
            GameObject* cam = GameObject::Create("Main Camera", &into);
            cam->setTag("MainCamera");
            // The camera hangs under the rig at local zero, so the rig can follow while a shake
            // moves only the camera's local position.
            cam->transform()->SetParent(rig->transform(), false);
            cam->AddComponent<engine::Camera>();
        };
        game_ = std::make_unique<gametest::Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        cm = A::CM();
        player = engine::FindObjectOfType<Player>()->transform();
        rig = cm->transform();
    }
    // Drops the height, so that distances to the ship compare only the horizontal gap.
    Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

    gametest::TempDir dir_;
    gametest::MainScene scene_;
    // Declared last and so destroyed first, while the scene description and folder it was given
    // still exist.
    std::unique_ptr<gametest::Game> game_;
    CameraController* cm = nullptr;
    engine::Transform* player = nullptr;
    engine::Transform* rig = nullptr;
};

TEST_F(CameraRig, WithoutSmoothingTheRigKeepsItsStartOffsetEveryFrame) {
    Boot();
    // Rig minus player at the start: (1, 10, -8) - (1, 0, 2) = (0, 10, -10).
    EXPECT_EQ(cm->offset, Vector3(0, 10, -10));
    // A small step, a longer one, a jump that also changes height, and standing still. The rig
    // must match each within one frame.
    const Vector3 moves[] = {{0.5f, 0, 0}, {0, 0, 7}, {-30, 2, 0}, {0, 0, 0}};
    for (Vector3 m : moves) {
        player->setPosition(player->position() + m);
        game_->Frames(1);
        EXPECT_NEAR(Vector3::Distance(rig->position(), player->position() + cm->offset), 0, 1e-5f);
        EXPECT_EQ(cm->deltaOffset, player->position() + cm->offset);
    }
}

TEST_F(CameraRig, SmoothingCatchesATenUnitJumpInTwoSecondsAtConstantSpeed) {
    Boot(true);
    // Worked out before the player is moved, which is why the 10 units are added here. After the
    // move they would count twice.
    const Vector3 goal = player->position() + cm->offset + Vector3{10, 0, 0};
    player->setPosition(player->position() + Vector3{10, 0, 0});
    float last = Vector3::Distance(rig->position(), goal);
    for (int i = 0; i < 60; ++i) {
        game_->Frames(1);
        float d = Vector3::Distance(rig->position(), goal);
        // The speed is 5 units per second, or 0.083 a frame, whatever the distance left. After 60
        // frames 5 of the 10 units remain, and the next 60 close them, with one frame to spare.
        EXPECT_NEAR(last - d, 5.0f / 60, 1e-3f) << "frame " << i;
        last = d;
    }
    EXPECT_NEAR(last, 5, 0.01f);
    game_->Frames(61);
    EXPECT_NEAR(Vector3::Distance(rig->position(), goal), 0, 1e-4f) << "stops on the point";
}

TEST_F(CameraRig, AfterTheShipSettlesTheRigGlidesBehindItAtItsOwnHeightUntilThePlayerIsAboard) {
    Boot();
    Ship* ship = shipfixture::ShipRoot({20, -4, 15});
    game_->Frames(1);
    Singleton<EventManager>::Instance()->OnShipStabilizedOnWater.Invoke(ship);
    game_->Frames(46);  // with the next, 0.78 s: still following
    // The player moves so that a rig still following can be told from one that has merely stopped.
    player->setPosition(player->position() + Vector3{1, 0, 0});
    game_->Frames(1);
    EXPECT_NEAR(Vector3::Distance(rig->position(), player->position() + cm->offset), 0, 1e-5f);
    game_->Frames(1);  // 0.8 s
    EXPECT_FALSE(cm->followTf);
    const float height = rig->position().y;
    // (20, -4, 15) + (0, 0, -2) + (0, 10, -10) = (20, 6, 3). The height of 6 is ignored, as the
    // rig keeps its own.
    const Vector3 goal = ship->transform()->position() + Vector3{0, 0, -2} + cm->offset;
    float gap = Vector3::Distance(Flat(rig->position()), Flat(goal));
    for (int i = 0; i < 60; ++i) {
        game_->Frames(1);
        float next = Vector3::Distance(Flat(rig->position()), Flat(goal));
        // Each frame closes 5 / 60 of what is left, so the glide slows as it nears. After 60
        // frames about half a percent of the gap remains, which also keeps the division away from
        // zero.
        EXPECT_NEAR(next / gap, 1 - 5.0f / 60, 1e-3f) << "the same share of the gap each frame";
        EXPECT_EQ(rig->position().y, height) << "keeps its height";
        gap = next;
    }
    // Far from both rig and ship, so any return to following the player would show at once.
    player->setPosition({-50, 0, -50});
    Singleton<EventManager>::Instance()->OnPlayerBoardShip.Invoke();
    EXPECT_TRUE(cm->playerOnboard);
    const Vector3 still = rig->position();
    game_->Frames(30);
    EXPECT_EQ(rig->position(), still);
}

TEST_F(CameraRig, APlayerAboardBeforeTheWaitEndsLeavesTheRigWhereTheFollowLeftIt) {
    Boot();
    Ship* ship = shipfixture::ShipRoot({20, -4, 15});
    game_->Frames(1);
    Singleton<EventManager>::Instance()->OnShipStabilizedOnWater.Invoke(ship);
    Singleton<EventManager>::Instance()->OnPlayerBoardShip.Invoke();
    // 50 frames are 0.83 s, just past the 0.8 s wait. The target is still dropped then, but no
    // glide begins.
    game_->Frames(50);
    EXPECT_FALSE(cm->followTf);
    const Vector3 still = rig->position();
    player->setPosition({5, 0, 5});
    game_->Frames(30);
    EXPECT_EQ(rig->position(), still);
}

TEST_F(CameraRig, ATimedMoveRunsAloneAndEndsOnItsPoint) {
    Boot();
    cm->followTf = nullptr;  // a timed move shows fully only when the rig does not follow
    const Vector3 start = rig->position(), pos = start + Vector3{0, 0, 20};
    cm->Zoom(pos);  // 20 units at 1 s per 10: 2 s
    EXPECT_TRUE(CameraController::IsZoom);
    game_->Frames(60);
    // Halfway in time is halfway in distance, so the move runs at constant speed.
    EXPECT_NEAR(Vector3::Distance(rig->position(), start + Vector3{0, 0, 10}), 0, 0.01f);
    // A move asked for while another runs is ignored, so the rig must still end on the first
    // point.
    cm->Zoom(start - Vector3{50, 0, 0}, 0.1f);  // dropped
    // The remaining second and one spare frame for rounding.
    game_->Frames(61);
    EXPECT_NEAR(Vector3::Distance(rig->position(), pos), 0, 1e-5f);
    EXPECT_FALSE(CameraController::IsZoom);

    cm->Zoom(rig->position());
    EXPECT_FALSE(CameraController::IsZoom) << "a move to where the rig is ends at once";
    EXPECT_EQ(rig->position(), pos);
}

TEST_F(CameraRig, AShakeStaysWithinItsMagnitudeAndReturnsTheCameraToZero) {
    Boot();
    // A fixed seed makes the random offsets the same on each run.
    Rnd::Seed(7);
    engine::Transform* cam = engine::Camera::main()->transform();
    cm->Shake();
    float largest = 0;
    int frames = 0;
    // Relies on Shake having displaced the camera before it returns. A camera still at zero would
    // end the loop at once and fail the checks on size and length.
    while (cam->localPosition() != Vector3::zero() && frames < 60) {
        float d = cam->localPosition().magnitude();
        // With each of two axes within 0.1, the longest offset is the diagonal, 0.1 * sqrt(2) =
        // 0.141.
        EXPECT_LE(d, 0.1f * std::sqrt(2.0f) + 1e-6f);
        largest = std::max(largest, d);
        game_->Frames(1);
        ++frames;
    }
    EXPECT_GT(largest, 0.02f);
    EXPECT_GE(frames, 29) << "about half a second";
    EXPECT_LE(frames, 31);
    EXPECT_EQ(cam->localPosition(), Vector3::zero());
}

TEST_F(CameraRig, LabelsFollowTheirTargetAndFaceTheCamera) {
    Boot();
    GameObject* label = GameObject::Create("Label");
    auto* follow = label->AddComponent<Follow>();
    label->AddComponent<CamRot>();
    game_->Frames(1);
    EXPECT_EQ(label->transform()->position(), Vector3::zero()) << "nothing to follow";
    follow->followTf = player;
    engine::Camera::main()->transform()->setLocalRotation(Quaternion::Euler({48, 0, 0}));
    player->setPosition({3, 1, 4});
    game_->Frames(1);
    EXPECT_EQ(label->transform()->position(), player->position());
    EXPECT_NEAR(Quaternion::Angle(label->transform()->rotation(),
                                  engine::Camera::main()->transform()->rotation()),
                0, 1e-3f);
}

}  // namespace
