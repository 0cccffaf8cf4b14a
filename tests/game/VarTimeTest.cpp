// The delayed set by field name: only the latest of overlapping sets takes effect.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

using gametest::Game;
using gametest::MainScene;
using gametest::TempDir;

namespace {

class Holder : public MB {
public:
    // Each field starts as a value and the time it was set, here 1 at time 0.
    VarTime<float> speed{1, 0};
    VarTime<int> count{5, 0};
};

class DelayedSet : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        engine::TypeRegistry::Register<Holder>("VarTimeHolder")
            .Field("speed", &Holder::speed)
            .Field("count", &Holder::count);
        scene_.extra = [](engine::Scene& into) {
            engine::GameObject::Create("Holder", &into)->AddComponent<Holder>();
        };
        game_ = std::make_unique<Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        holder_ = engine::FindObjectOfType<Holder>();
        ASSERT_NE(holder_, nullptr);
    }
    void TearDown() override {
        game_.reset();
        QuietLog::TearDown();
    }
    void RunUntil(float t) {
        while (engine::Time::time() < t) game_->Frames(1);
    }

    TempDir dir_;
    MainScene scene_;
    std::unique_ptr<Game> game_;
    Holder* holder_ = nullptr;
};

}  // namespace

// The first set is due at t0 + 1 and the second, made half a second later, at about t0 + 1.5. At
// 1.3 the first would already have shown.
TEST_F(DelayedSet, TwoSetsHalfASecondApartApplyOnlyTheSecond) {
    const float t0 = engine::Time::time();
    VarTime<float>::Set(holder_, "speed", 2, 1.0f);
    EXPECT_FLOAT_EQ(holder_->speed.time, t0) << "the old value is restamped at once";
    EXPECT_EQ(holder_->speed.value, 1);

    RunUntil(t0 + 0.5f);
    VarTime<float>::Set(holder_, "speed", 3, 1.0f);
    RunUntil(t0 + 1.3f);
    EXPECT_EQ(holder_->speed.value, 1) << "the first set gave way to the second";
    RunUntil(t0 + 1.45f);
    EXPECT_EQ(holder_->speed.value, 1);
    RunUntil(t0 + 1.55f);
    EXPECT_EQ(holder_->speed.value, 3);
    EXPECT_GE(holder_->speed.time, t0 + 1.5f);
    // Runs well past both due times to show that the replaced set does not turn up late.
    RunUntil(t0 + 3);
    EXPECT_EQ(holder_->speed.value, 3);
}

TEST_F(DelayedSet, ASingleSetAppliesAfterItsDelay) {
    const float t0 = engine::Time::time();
    VarTime<int>::Set(holder_, "count", 9, 0.25f);
    RunUntil(t0 + 0.2f);
    EXPECT_EQ(holder_->count.value, 5);
    RunUntil(t0 + 0.3f);
    EXPECT_EQ(holder_->count.value, 9);
}

TEST_F(DelayedSet, AWrongFieldOrTypeChangesNothing) {
    VarTime<float>::Set(holder_, "nothing", 2, 0.1f);
    // The name exists but the value type differs. The set must stop before the restamp too, so the
    // time stays 0.
    VarTime<int>::Set(holder_, "speed", 2, 0.1f);  // speed holds floats
    RunUntil(engine::Time::time() + 0.5f);
    EXPECT_EQ(holder_->speed.value, 1);
    EXPECT_EQ(holder_->speed.time, 0);
}

TEST_F(DelayedSet, ATargetDestroyedMeanwhileEndsTheSetQuietly) {
    engine::Ref<Holder> target(holder_);
    VarTime<float>::Set(holder_, "speed", 2, 0.2f);
    engine::Destroy(holder_->gameObject());
    RunUntil(engine::Time::time() + 0.5f);  // nothing to crash on
    EXPECT_FALSE(target);                   // gone before the set was due
}
