// The axe on the shipped character: when a swing starts, what keeps one going, which model
// each axe level shows, what a hit does, and damage that follows the stats mid-swing.
#include <gtest/gtest.h>

#include <memory>

#include "GameTestKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/data/ExtensionData.h"
#include "game/player/Axe.h"
#include "game/player/PlayerCutTrees.h"
#include "game/world/DestructibleObj.h"

using engine::GameObject;

namespace {

constexpr Vector3 kFar{200, 0, 200};  // off the island: nothing else in reach

class AxeSwing : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        game_ = std::make_unique<gametest::Game>(dir_.path());
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        game_->Tap();
        player_ = A::Player();
        ASSERT_TRUE(player_);
        player_->transform()->SetPositionAndRotation(kFar,
                                                     engine::Quaternion::identity());  // facing +z
        cut_ = player_->GetComponent<PlayerCutTrees>();
        animator_ = player_->GetComponentInChildren<engine::Animator>();
        axe_ = player_->GetComponentInChildren<Axe>();
        ASSERT_TRUE(cut_ && animator_ && axe_);
        cut_->cutRange = 2;
        game_->Frames(1);
    }
    // A tiny destructible collider at an offset from the character.
    DestructibleObj* Target(Vector3 offset, int hp = 1000) {
        GameObject* root = GameObject::Create("Target");
        root->transform()->setPosition(kFar + offset);
        auto* d = root->AddComponent<DestructibleObj>();
        GameObject* whole = GameObject::Create("WholePart");
        whole->transform()->SetParent(root->transform(), false);
        whole->setTag("Destructible");
        whole->setLayer(11);
        whole->AddComponent<engine::SphereCollider>()->setRadius(0.01f);
        d->WholePart = whole->transform();
        d->maxHp = hp;
        return d;
    }
    std::string State() const { return animator_->GetCurrentStateName(1); }
    bool WindowOpen() const {
        return axe_->currentModel()->GetComponent<engine::Collider>()->enabled();
    }

    // Declared before the game, so it is destroyed after it and the folder outlives whatever the
    // game does while closing.
    gametest::TempDir dir_;
    std::unique_ptr<gametest::Game> game_;
    Player* player_ = nullptr;
    PlayerCutTrees* cut_ = nullptr;
    engine::Animator* animator_ = nullptr;
    Axe* axe_ = nullptr;
};

TEST_F(AxeSwing, TheSphereReachesOneAndAHalfRangesAheadAndHalfARangeBehind) {
    // With the reach at 3 ahead and 1 behind, 2.9 and -0.9 lie just inside and 3.1 and -1.1 just
    // outside. The collider's radius of 0.01 is too small to carry 3.1 back into reach.
    struct Case {
        float z;
        bool swings;
    } cases[] = {{2.9f, true}, {3.1f, false}, {-0.9f, true}, {-1.1f, false}, {0.5f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.z);
        DestructibleObj* d = Target({0, 0, c.z});
        game_->Frames(1);  // the test sees it and sets the trigger
        EXPECT_EQ(State(), c.swings ? "AttackStart" : "Ready");
        engine::Destroy(d->gameObject());
        game_->Frames(40);  // any swing ends
        // Fatal on purpose: a swing still running here would be read as the next case's result.
        ASSERT_EQ(State(), "Ready");
    }
}

TEST_F(AxeSwing, NothingInReachNoSwing) {
    for (int f = 0; f < 60; ++f) {
        game_->Frames(1);
        ASSERT_EQ(State(), "Ready") << "frame " << f;
        ASSERT_FALSE(WindowOpen());
    }
}

TEST_F(AxeSwing, ASwingFinishesAfterItsTargetIsGoneAndNoOtherFollows) {
    DestructibleObj* d = Target({0, 0, 1});
    game_->Frames(2);
    ASSERT_EQ(State(), "AttackStart");
    ASSERT_TRUE(cut_->swinging());
    engine::Destroy(d->gameObject());
    int open = 0, frames = 0;
    while (cut_->swinging() && frames < 120) {
        game_->Frames(1);
        ++frames;
        open += WindowOpen();
        if (WindowOpen()) {
            EXPECT_EQ(State(), "Attacking");
        }
    }
    EXPECT_FALSE(cut_->swinging());
    EXPECT_GT(open, 4) << "the window opened for the blow";
    EXPECT_NEAR(frames, 30, 4) << "a swing of about half a second";
    for (int f = 0; f < 60; ++f) {
        game_->Frames(1);
        ASSERT_EQ(State(), "Ready") << "no second chop without a target, frame " << f;
    }
}

TEST_F(AxeSwing, EachAxeLevelShowsTheModelOfItsTier) {
    struct Case {
        int level, model;
    } cases[] = {{0, 0}, {3, 0}, {4, 1}, {7, 1}, {8, 2}, {11, 2}, {12, 2}, {101, 2}};
    for (const Case& c : cases) {
        ExtensionData::Set(Data::AxeLevel, c.level);
        Singleton<EventManager>::Instance()->OnPlayerUpgrade.Invoke();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(axe_->axeModels[size_t(i)]->activeSelf(), i == c.model)
                << "level " << c.level << " model " << i;
        EXPECT_EQ(axe_->currentModel(), axe_->axeModels[size_t(c.model)].get());
    }
}

TEST_F(AxeSwing, EveryModelsWindowStaysClosedOutsideASwingAcrossTierSwitches) {
    cut_->setEnabled(false);  // no swing at all: only an open window could strike
    auto closed = [&] {
        for (auto& m : axe_->axeModels)
            if (m->GetComponent<engine::Collider>()->enabled()) return false;
        return true;
    };
    EXPECT_TRUE(closed()) << "at start, shown or not";
    for (int level : {4, 8, 3}) {
        SCOPED_TRACE(level);
        ExtensionData::Set(Data::AxeLevel, level);
        Singleton<EventManager>::Instance()->OnPlayerUpgrade.Invoke();  // bought
        EXPECT_TRUE(closed());
        game_->Frames(1);
        // A tree where the new blade is, as if the character walked into it.
        const Vector3 blade =
            axe_->currentModel()->GetComponent<engine::Collider>()->bounds().center;
        GameObject* block = GameObject::Create("Block");
        block->transform()->setPosition(blade);
        auto* d = block->AddComponent<DestructibleObj>();
        block->setTag("Destructible");
        block->setLayer(11);
        block->AddComponent<engine::BoxCollider>()->setSize({0.3f, 0.3f, 0.3f});
        d->WholePart = block->transform();
        d->maxHp = 1000;
        game_->Frames(5);
        EXPECT_EQ(d->currentHP, 1000) << "no damage without a swing";
        engine::Destroy(block);
        game_->Frames(1);
    }
}

TEST_F(AxeSwing, OnlyDestructibleCollidersTakeDamageAndChips) {
    for (const char* tag : {"Ground", "Sell", "Destructible"}) {
        SCOPED_TRACE(tag);
        DestructibleObj* d = Target({30, 0, 0});  // out of reach: only the call below hits it
        game_->Frames(1);
        auto* c = d->WholePart->gameObject()->GetComponent<engine::Collider>();
        d->WholePart->gameObject()->setTag(tag);
        const size_t fxBefore = engine::FindObjectsOfType<engine::ParticleSystem>().size();
        axe_->OnTriggerEnter(*c);
        const bool hit = std::string(tag) == "Destructible";
        EXPECT_EQ(d->currentHP, hit ? 1000 - axe_->Damage : 1000);
        EXPECT_EQ(engine::FindObjectsOfType<engine::ParticleSystem>().size() - fxBefore,
                  hit ? 1u : 0u);
        engine::Destroy(d->gameObject());
        game_->Frames(1);
    }
}

TEST_F(AxeSwing, DamageFollowsARecalculationDuringTheSwing) {
    EXPECT_EQ(axe_->Damage, 10) << "the scene's first axe";
    GameObject* block = GameObject::Create("Block");
    // Centred here, the box spans 0 to 2 in height and 0.5 to 1.1 ahead of the character, large
    // enough for the moving axe to strike, unlike the tiny sphere of Target.
    block->transform()->setPosition(kFar + Vector3{0, 1, 0.8f});
    auto* d = block->AddComponent<DestructibleObj>();
    block->setTag("Destructible");
    block->setLayer(11);
    block->AddComponent<engine::BoxCollider>()->setSize({1.4f, 2, 0.6f});
    // The block serves as its own whole part, with no child object.
    d->WholePart = block->transform();
    d->maxHp = 1000;
    game_->Frames(3);
    // The swing must have begun before the stats change, or the test would only show that a new
    // swing uses new damage.
    ASSERT_EQ(State(), "AttackStart");
    ExtensionData::Set(Data::AxeLevel, 5);
    A::GS()->UpdateStats();
    EXPECT_EQ(axe_->Damage, 15);
    while (cut_->swinging()) game_->Frames(1);
    // One blow of 15 leaves 1000 - 15 = 985. The old damage would leave 990, and a second hit in
    // the same swing 970.
    EXPECT_EQ(d->currentHP, 985) << "the blow struck with the new damage";
}

}  // namespace
