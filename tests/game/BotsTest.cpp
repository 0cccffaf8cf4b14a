// The wandering figures: the controller's walk during play, its slide afterwards, its walk to
// a target with the final turn and its removal; and the rivals' steering, which keeps a
// figure off an obstacle in its way while it walks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/A.h"
#include "game/leftovers/BotRandomMoveController.h"
#include "game/leftovers/BotWander.h"
#include "toolkit/Rnd.h"

using engine::GameObject;
using gametest::Child;
using gametest::Game;
using gametest::MainScene;
using gametest::TempDir;

namespace {

// A figure as the controller expects it: a body on its root, an animator two levels down.
BotRandomMoveController* Figure(Vector3 at, float yaw, bool wander = false) {
    GameObject* go = GameObject::Create("Figure");
    go->transform()->setPosition(at);
    go->transform()->setRotation(Quaternion::Euler(0, yaw, 0));
    go->AddComponent<engine::Rigidbody>();
    // The rivals' animator: its "State" walks them.
    Child(*Child(*go, "Body"), "Model")
        ->AddComponent<engine::Animator>()
        ->setController(engine::Assets::LoadShared<engine::AnimatorController>(
            "Characters/WoodcutterAnimator"));
    if (wander) go->AddComponent<BotWander>();
    return go->AddComponent<BotRandomMoveController>();
}

class BotsTest : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        Rnd::Seed(3);
        game_ = std::make_unique<Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        listener_ = engine::Log::AddListener(
            [this](const engine::LogMessage& m) { log.push_back(m.text); });
    }
    void TearDown() override {
        engine::Log::RemoveListener(listener_);
        game_.reset();
        QuietLog::TearDown();
    }
    Game& game() { return *game_; }
    std::vector<std::string> log;

private:
    MainScene scene_;
    TempDir dir_;
    std::unique_ptr<Game> game_;
    int listener_ = 0;
};

TEST_F(BotsTest, AFigureWalksAheadAtFiveAUnitsASecondThroughPlayAndSlidesOnAfter) {
    BotRandomMoveController* bot = Figure({0, 3, 0}, 90);  // facing +x
    game().Frames(1);
    auto* rb = bot->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(rb->useGravity());
    EXPECT_TRUE(bot->moving);
    ASSERT_TRUE(bot->anim);
    EXPECT_EQ(bot->anim->GetInteger("State"), 0) << "standing before play";

    A::GC()->Play();
    game().Frames(1);
    EXPECT_EQ(bot->anim->GetInteger("State"), 1);
    const Vector3 start = bot->tf()->position();
    game().Frames(60);
    Vector3 moved = bot->tf()->position() - start;
    EXPECT_NEAR(moved.x, 5, 0.35f);
    EXPECT_NEAR(moved.y, 0, 1e-3f) << "no gravity, the height frozen";
    EXPECT_NEAR(moved.z, 0, 1e-3f);

    A::GameOver(false);
    const Vector3 end = bot->tf()->position();
    game().Frames(30);
    EXPECT_NEAR(bot->tf()->position().x - end.x, 2.5f, 0.35f)
        << "outside play it keeps its last velocity";
}

TEST_F(BotsTest, SentToATargetOutsidePlayItStopsThereTurnsToTheCameraAndRemovesItsController) {
    BotRandomMoveController* bot = Figure({0, 3, 0}, 0);
    game().Frames(1);
    GameObject* target = GameObject::Create("Target");
    target->transform()->setPosition({2, 3, 0});
    bot->target = target->transform();
    bot->type = true;
    GameObject* figure = bot->gameObject();
    int arrived = -1, logged = -1;
    for (int f = 0; f < 240 && figure->GetComponent<BotRandomMoveController>(); ++f) {
        game().Frames(1);
        auto* c = figure->GetComponent<BotRandomMoveController>();
        if (arrived < 0 && c && !c->type) arrived = f;
        if (logged < 0 && std::find(log.begin(), log.end(), "destroyed") != log.end()) logged = f;
    }
    ASSERT_GE(arrived, 0);
    EXPECT_NEAR(figure->transform()->position().x, 2, 0.15f);
    EXPECT_TRUE(figure->GetComponent<engine::Rigidbody>()->velocity() == Vector3::zero());
    EXPECT_EQ(figure->GetComponent<BotRandomMoveController>(), nullptr)
        << "removed 2 s after the turn began";
    EXPECT_NEAR(logged - arrived, 100, 2) << "the turn takes a hundred frames";
    Vector3 fwd = figure->transform()->forward();
    EXPECT_LT(fwd.z, -0.99f) << "facing -z";
}

TEST_F(BotsTest, AWanderingFigureTurnsAwayBeforeAWallInItsWay) {
    GameObject* ground = GameObject::Create("Ground");
    ground->setLayer(10);
    ground->transform()->setPosition({0, 0.1f, 0});  // a meadow 0.6 high
    ground->AddComponent<engine::BoxCollider>()->setSize({60, 1, 60});
    GameObject* wall = GameObject::Create("Wall");
    wall->transform()->setPosition({0, 1.6f, 6});
    wall->AddComponent<engine::BoxCollider>()->setSize({60, 2, 0.4f});
    BotRandomMoveController* bot = Figure({0, 0.6f, 0}, 0, true);  // walking straight at the wall
    bot->GetComponent<BotWander>()->retarget = {100, 100};         // no turns at random
    game().Frames(1);
    auto* w = bot->GetComponent<BotWander>();
    EXPECT_FALSE(w->Clear({0, 0.6f, 4.5f}, Vector3::forward()));
    EXPECT_TRUE(w->Clear({0, 0.6f, 0}, Vector3::forward()));
    EXPECT_FALSE(w->Clear({29, 0.6f, 0}, Vector3::right())) << "no ground ahead: the shore";

    A::GC()->Play();
    float nearest = 100;
    for (int f = 0; f < 300; ++f) {
        game().Frames(1);
        nearest = std::min(nearest, 6 - bot->tf()->position().z);
    }
    EXPECT_GT(nearest, 0.5f) << "it never reached the wall";
    EXPECT_GT(Vector3::Distance(bot->tf()->position(), Vector3(0, 0.6f, 0)), 2)
        << "and it kept walking";
}

}  // namespace
