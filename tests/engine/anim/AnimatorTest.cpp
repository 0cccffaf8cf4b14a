/*
 * Runs an animator frame by frame on a small hierarchy and checks its states, normalised times,
 * parameters and the position it gives the arm. A fixture supplies the player, its Body/Arm chain
 * and a two-layer controller; tests that need another graph swap in their own controller. The
 * usual order is to set parameters, step a frame, then read the result, because setters leave the
 * state alone until the next update, while Play and CrossFade change it at once. Time steps are
 * chosen so that transitions and sample points can be counted by hand.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

using namespace engine;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Frame times and state lengths are binary fractions, so that state changes land on exact frames.
constexpr float kFrame = 0.0625f;

// A character's controller: walking on the base layer, a three-part axe swing on layer 1.
std::shared_ptr<AnimatorController> CharacterController() {
    auto c = std::make_shared<AnimatorController>("Character");
    c->AddParameter("Walking", AnimatorParameterType::Bool);
    c->AddParameter("Attack", AnimatorParameterType::Trigger);
    c->AddParameter("AttackSpeed", AnimatorParameterType::Float, 1);
    int base = c->AddLayer("Base");
    c->AddState(base, "Idle");
    c->AddState(base, "Walk");
    c->AddTransition(base, "Idle", "Walk").WhenTrue("Walking");
    c->AddTransition(base, "Walk", "Idle").WhenFalse("Walking");
    int attack = c->AddLayer("Attack");
    c->AddState(attack, "Empty");
    // At speed 1 the three parts last two, four and two frames of 0.0625 s.
    c->AddState(attack, "AttackStart", {.duration = 0.125f, .speedParameter = "AttackSpeed"});
    c->AddState(attack, "Attacking", {.duration = 0.25f, .speedParameter = "AttackSpeed"});
    c->AddState(attack, "AttackEnd", {.duration = 0.125f, .speedParameter = "AttackSpeed"});
    c->AddTransition(attack, "Empty", "AttackStart").OnTrigger("Attack");
    // Exit times are in normalised time: 1 is the end of one run of the state, whatever its
    // duration or speed.
    c->AddTransition(attack, "AttackStart", "Attacking").ExitTime(1);
    c->AddTransition(attack, "Attacking", "AttackEnd").ExitTime(1);
    c->AddTransition(attack, "AttackEnd", "Empty").ExitTime(1);
    return c;
}

// A clip that holds the arm at one place.
std::shared_ptr<AnimationClip> HoldArm(Vector3 at) {
    auto clip = std::make_shared<AnimationClip>("Hold");
    // A single key holds its value at any time, so the pose doesn't depend on when the clip is
    // sampled.
    clip->SetVectorKeys("Body/Arm", AnimatedProperty::Position, {{0, at}});
    return clip;
}

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterAnimTypes();  // the animator's execution order is part of its registration
        go = GameObject::Create("Player");
        Transform* body = GameObject::Create("Body")->transform();
        arm = GameObject::Create("Arm")->transform();
        body->SetParent(go->transform(), false);
        arm->SetParent(body, false);
        anim = go->AddComponent<Animator>(CharacterController());
    }
    // The echo switch is static and outlives the test, so it has to be turned back on here.
    void TearDown() override { Log::SetEcho(true); }

    void Frame(float dt = kFrame) { runtime.RunFrame(dt); }
    // The layer's state after each of n frames.
    std::vector<std::string> Record(int layer, int frames) {
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            Frame();
            out.push_back(anim->GetCurrentStateName(layer));
        }
        return out;
    }
    // Steps before it looks, so the result counts frames from 1 and a state that holds already is
    // not noticed until a frame has run. The limit turns a state that is never reached into -1,
    // which fails the caller's comparison instead of looping for ever.
    int FramesUntil(int layer, const std::string& state, int limit = 100) {
        for (int i = 1; i <= limit; ++i) {
            Frame();
            if (anim->IsInState(layer, state)) return i;
        }
        return -1;
    }

    // Built before SetUp creates the objects, and new for each test. The fixture holds the
    // pointers below but never deletes what they point to.
    Runtime runtime;
    GameObject* go = nullptr;
    Transform* arm = nullptr;
    Animator* anim = nullptr;
};

}  // namespace

// Frame 1 takes the trigger and enters AttackStart at 0, frame 2 reaches 0.5, and frame 3 reaches
// 1 and leaves. Attacking then covers frames 3 to 6, AttackEnd 7 and 8, and frame 9 is back in
// Empty.
TEST_F(AnimatorTest, TriggerLeadsThroughTheSwingByExitTimes) {
    EXPECT_EQ(anim->GetCurrentStateName(1), "Empty");
    anim->SetTrigger("Attack");
    EXPECT_EQ(anim->GetCurrentStateName(1), "Empty")
        << "the animator reports its old state until it updates";
    EXPECT_THAT(Record(1, 9),
                ElementsAre("AttackStart", "AttackStart", "Attacking", "Attacking", "Attacking",
                            "Attacking", "AttackEnd", "AttackEnd", "Empty"));
    EXPECT_FALSE(anim->GetBool("Attack")) << "the transition consumed the trigger";
    EXPECT_THAT(Record(1, 3), ElementsAre("Empty", "Empty", "Empty"))
        << "no second swing without a trigger";
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle") << "the base layer was not touched";
}

TEST_F(AnimatorTest, SpeedFollowsTheFloatParameter) {
    struct Case {
        float speed;
        int framesToFinish;
    };
    // One frame enters the swing and eight play it at speed 1, so 9. Speed 2 needs four, so 5;
    // speed 0.5 needs sixteen, so 17.
    for (Case c : {Case{1, 9}, Case{2, 5}, Case{0.5f, 17}}) {
        // Starts each speed from the same state, even if the round before ran into the frame
        // limit.
        anim->Play("Empty", 1);
        anim->SetFloat("AttackSpeed", c.speed);
        anim->SetTrigger("Attack");
        Frame();
        ASSERT_TRUE(anim->IsInState(1, "AttackStart"));
        EXPECT_EQ(1 + FramesUntil(1, "Empty"), c.framesToFinish) << "speed " << c.speed;
    }
}

TEST_F(AnimatorTest, BoolConditionSwitchesStates) {
    anim->SetBool("Walking", true);
    EXPECT_TRUE(anim->GetBool("Walking"));
    Frame();
    EXPECT_TRUE(anim->IsInState(0, "Walk"));
    Frame();
    EXPECT_TRUE(anim->IsInState(0, "Walk")) << "stays while the condition holds";
    anim->SetBool("Walking", false);
    Frame();
    EXPECT_TRUE(anim->IsInState(0, "Idle"));
}

TEST(AnimatorConditionTest, ModesCompareWithTheThreshold) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    struct Case {
        T type;
        M mode;
        float threshold;
        float value;
        bool fires;
    };
    const Case cases[] = {
        {T::Bool, M::If, 0, 1, true},
        {T::Bool, M::If, 0, 0, false},
        {T::Bool, M::IfNot, 0, 0, true},
        {T::Bool, M::IfNot, 0, 1, false},
        {T::Int, M::Greater, 2, 3, true},
        {T::Int, M::Greater, 2, 2, false},
        {T::Int, M::Less, 2, 1, true},
        {T::Int, M::Less, 2, 2, false},
        {T::Int, M::Equals, 2, 2, true},
        {T::Int, M::Equals, 2, 3, false},
        {T::Int, M::NotEqual, 2, 3, true},
        {T::Int, M::NotEqual, 2, 2, false},
        {T::Float, M::Greater, 0.5f, 0.75f, true},
        {T::Float, M::Less, 0.5f, 0.75f, false},
        {T::Float, M::Equals, 0.5f, 0.5f, true},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        // Each row has a runtime and controller of its own, so no object or value carries over.
        Runtime runtime;
        auto ctl = std::make_shared<AnimatorController>("Cond");
        ctl->AddParameter("P", c.type);
        int l = ctl->AddLayer("Base");
        ctl->AddState(l, "A");
        ctl->AddState(l, "B");
        ctl->AddTransition(l, "A", "B").When("P", c.mode, c.threshold);
        Animator* anim = GameObject::Create("x")->AddComponent<Animator>(ctl);
        // The setter has to fit the type: a mismatched one warns and changes nothing, and the row
        // would then test the default value.
        if (c.type == T::Bool) anim->SetBool("P", c.value != 0);
        if (c.type == T::Int) anim->SetInteger("P", int(c.value));
        if (c.type == T::Float) anim->SetFloat("P", c.value);
        runtime.RunFrame(kFrame);
        EXPECT_EQ(anim->IsInState(0, "B"), c.fires)
            << "type " << int(c.type) << " mode " << int(c.mode) << " threshold " << c.threshold
            << " value " << c.value;
    }
    Log::SetEcho(true);
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesIt) {
    anim->SetTrigger("Attack");
    Frame();
    Frame();
    ASSERT_TRUE(anim->IsInState(1, "AttackStart"));
    ASSERT_FLOAT_EQ(anim->GetNormalizedTime(1), 0.5f);
    Time::setTimeScale(0);
    anim->SetBool("Walking", true);
    // The rest of the swing takes seven frames, so ten would finish it if time ran.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(anim->IsInState(1, "AttackStart"));
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime(1), 0.5f);
    EXPECT_TRUE(anim->IsInState(0, "Idle")) << "no transition while paused";
    Time::setTimeScale(1);
    // One frame takes AttackStart from 0.5 to 1 and also acts on the bool set during the pause.
    Frame();
    EXPECT_TRUE(anim->IsInState(1, "Attacking"));
    EXPECT_TRUE(anim->IsInState(0, "Walk"));
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNotAdvance) {
    anim->setEnabled(false);
    anim->SetTrigger("Attack");
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_TRUE(anim->IsInState(1, "Empty"));
    EXPECT_TRUE(anim->GetBool("Attack")) << "the trigger waits";
    anim->setEnabled(true);
    Frame();
    EXPECT_TRUE(anim->IsInState(1, "AttackStart"));
}

TEST_F(AnimatorTest, PlayEntersAStateByName) {
    anim->Play("Attacking", 1);
    EXPECT_TRUE(anim->IsInState(1, "Attacking")) << "at once";
    EXPECT_EQ(anim->GetNormalizedTime(1), 0);
    // Without a layer the name is looked up across layers, and here it is found on layer 1.
    anim->Play("AttackEnd");  // any layer
    EXPECT_TRUE(anim->IsInState(1, "AttackEnd"));
    anim->Play("Base.Walk");
    EXPECT_TRUE(anim->IsInState(0, "Walk"));

    int warnings = 0;
    // The listener refers to a local counter, so it has to be removed before the test ends.
    int h = Log::AddListener([&](const LogMessage& m) { warnings += m.type == LogType::Warning; });
    anim->Play("Swim");
    Log::RemoveListener(h);
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(anim->IsInState(0, "Walk"));
    EXPECT_TRUE(anim->IsInState(1, "AttackEnd"));
}

TEST_F(AnimatorTest, PlayShowsTheNewPoseEvenWhilePaused) {
    auto ctl = std::make_shared<AnimatorController>("Stage");
    int l = ctl->AddLayer("Base");
    ctl->AddState(l, "StageNone", {.clip = HoldArm({0, 0, 0})});
    ctl->AddState(l, "StageDone", {.clip = HoldArm({0, 3, 0})});
    anim->setController(ctl);
    Frame();
    Time::setTimeScale(0);
    anim->Play("StageDone");
    // No time passes in this frame, yet it still has to sample the clip, or the arm would stay at
    // 0.
    Frame();
    EXPECT_EQ(arm->localPosition(), Vector3(0, 3, 0));
}

TEST_F(AnimatorTest, AStateClipMovesAChildEachFrameAndLoops) {
    auto clip = std::make_shared<AnimationClip>("Swing", 1, true);
    clip->SetVectorKeys("Body/Arm", AnimatedProperty::Position, {{0, {0, 0, 0}}, {1, {4, 0, 0}}},
                        TangentMode::Linear);
    auto ctl = std::make_shared<AnimatorController>("Loop");
    ctl->AddState(ctl->AddLayer("Base"), "Swing", {.clip = clip});
    anim->setController(ctl);
    std::vector<float> xs;
    // The starting state advances from the first frame on, so x begins at 1 and not 0. The fourth
    // step reaches 1.0, which wraps to the start of the loop: 0, not 4. Binary fractions keep the
    // exact comparison valid.
    for (int i = 0; i < 5; ++i) {
        Frame(0.25f);
        xs.push_back(arm->localPosition().x);
    }
    EXPECT_THAT(xs, ElementsAre(1, 2, 3, 0, 1));
}

TEST_F(AnimatorTest, LoopingExitTimeBelowOneWaitsForTheNextCycle) {
    auto ctl = std::make_shared<AnimatorController>("Loop");
    ctl->AddParameter("Go", AnimatorParameterType::Bool);
    int l = ctl->AddLayer("Base");
    ctl->AddState(l, "Loop", {.duration = 1, .loop = true});
    ctl->AddState(l, "Next");
    ctl->AddTransition(l, "Loop", "Next").ExitTime(0.5f).WhenTrue("Go");
    anim->setController(ctl);
    // Go turns true at 0.75, after this cycle's exit point has gone by. The next frames end at
    // 1.0, 1.25 and 1.5, and it is 1.5, the same point one cycle on, that lets the state go. A
    // plain test for being past 0.5 would leave on the first frame after Go is set.
    Frame(0.25f);
    Frame(0.25f);  // passes 0.5 with Go false
    Frame(0.25f);
    anim->SetBool("Go", true);  // at 0.75
    std::vector<std::string> states;
    for (int i = 0; i < 3; ++i) {
        Frame(0.25f);
        states.push_back(anim->GetCurrentStateName(0));
    }
    EXPECT_THAT(states, ElementsAre("Loop", "Loop", "Next"))
        << "leaves when the next cycle passes 0.5";
}

TEST_F(AnimatorTest, TimePastTheExitCarriesIntoTheNextState) {
    auto ctl = std::make_shared<AnimatorController>("Carry");
    int l = ctl->AddLayer("Base");
    ctl->AddState(l, "A", {.duration = 0.25f});
    ctl->AddState(l, "B", {.duration = 1});
    ctl->AddTransition(l, "A", "B").ExitTime(1);
    anim->setController(ctl);
    // 0.1875 of 0.25 s is 0.75; the second frame makes it 1.5. The extra 0.5 of A is carried over
    // as seconds, 0.125, not as a fraction, so B with its duration of 1 begins at 0.125.
    Frame(0.1875f);
    Frame(0.1875f);  // A reaches 1.5: 0.125 s past its end
    ASSERT_TRUE(anim->IsInState(0, "B"));
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime(0), 0.125f);
}

TEST_F(AnimatorTest, AnyStateTransitionDoesNotRestartItselfUnlessAllowed) {
    for (bool toSelf : {false, true}) {
        auto ctl = std::make_shared<AnimatorController>("Any");
        ctl->AddParameter("Hit", AnimatorParameterType::Trigger);
        int l = ctl->AddLayer("Base");
        ctl->AddState(l, "Idle");
        ctl->AddState(l, "Flinch", {.duration = 1});
        ctl->AddAnyStateTransition(l, "Flinch").OnTrigger("Hit").CanTransitionToSelf(toSelf);
        anim->setController(ctl);
        anim->SetTrigger("Hit");
        Frame(0.25f);
        ASSERT_TRUE(anim->IsInState(0, "Flinch"));
        Frame(0.25f);
        anim->SetTrigger("Hit");
        // Flinch stands at 0.25 before this frame. A restart puts it at 0; otherwise it goes on to
        // 0.5 and the trigger stays set.
        Frame(0.25f);
        EXPECT_FLOAT_EQ(anim->GetNormalizedTime(0), toSelf ? 0 : 0.5f) << "to self " << toSelf;
        EXPECT_EQ(anim->GetBool("Hit"), !toSelf) << "consumed only when it fired";
    }
}

TEST_F(AnimatorTest, UpperLayerOverridesByItsWeight) {
    auto ctl = std::make_shared<AnimatorController>("Layers");
    ctl->AddState(ctl->AddLayer("Base"), "Low", {.clip = HoldArm({2, 0, 0})});
    ctl->AddState(ctl->AddLayer("Top"), "High", {.clip = HoldArm({10, 0, 0})});
    anim->setController(ctl);
    Frame();
    EXPECT_FLOAT_EQ(arm->localPosition().x, 10);
    // Half weight mixes the value from below with the layer's own: 2 + (10 - 2) * 0.5 = 6. At the
    // default weight the upper layer replaced it.
    anim->SetLayerWeight(1, 0.5f);
    Frame();
    EXPECT_FLOAT_EQ(arm->localPosition().x, 6);
}

TEST_F(AnimatorTest, CrossFadeBlendsThePose) {
    auto ctl = std::make_shared<AnimatorController>("Fade");
    int l = ctl->AddLayer("Base");
    ctl->AddState(l, "A", {.clip = HoldArm({0, 0, 0})});
    ctl->AddState(l, "B", {.clip = HoldArm({4, 0, 0})});
    anim->setController(ctl);
    Frame(0.25f);
    anim->CrossFade("B", 0.5f);
    EXPECT_TRUE(anim->IsInState(0, "B")) << "the state changes at once; only the pose fades";
    // 0.25 s into a 0.5 s fade is half, so x is half way from 0 to 4; the next frame completes the
    // fade.
    Frame(0.25f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 2);
    EXPECT_TRUE(anim->IsInTransition(0));
    Frame(0.25f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 4);
    EXPECT_FALSE(anim->IsInTransition(0));
}

TEST_F(AnimatorTest, SharedControllerKeepsValuesPerAnimator) {
    // Both animators point at one controller object, so current states and parameter values have
    // to live in the animators.
    Animator* other = GameObject::Create("Bot")->AddComponent<Animator>(anim->controller());
    anim->SetBool("Walking", true);
    Frame();
    EXPECT_TRUE(anim->IsInState(0, "Walk"));
    EXPECT_TRUE(other->IsInState(0, "Idle"));
    EXPECT_FALSE(other->GetBool("Walking"));
    EXPECT_FLOAT_EQ(other->GetFloat("AttackSpeed"), 1)
        << "parameter defaults come from the controller";
}

TEST_F(AnimatorTest, UnknownOrMismatchedParametersWarnOnce) {
    std::vector<std::string> warnings;
    int h = Log::AddListener([&](const LogMessage& m) {
        if (m.type == LogType::Warning) warnings.push_back(m.text);
    });
    // Three calls on one unknown name make one warning. The two mismatched calls on Walking also
    // make one, from SetFloat, since the first warning for that name silences the second.
    for (int i = 0; i < 3; ++i) anim->SetBool("Running", true);
    anim->SetFloat("Walking", 1);
    anim->SetTrigger("Walking");
    Log::RemoveListener(h);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_THAT(warnings[0], HasSubstr("'Running' does not exist"));
    EXPECT_THAT(warnings[1], HasSubstr("SetFloat on bool parameter 'Walking'"));
    EXPECT_FALSE(anim->GetBool("Walking")) << "a mismatched set changes nothing";
}

TEST_F(AnimatorTest, UpdatesAfterTheGamesComponents) {
    // A component that sets the trigger in its Update sees the new state in its own routine
    // of the same frame, whatever the creation order.
    class Swinger : public Component {
    public:
        Animator* anim = nullptr;
        std::string seenAfterUpdate;
        void Update() override {
            if (Time::frameCount() == 2) anim->SetTrigger("Attack");
        }
        void LateUpdate() override { seenAfterUpdate = anim->GetCurrentStateName(1); }
    };
    // Created after the animator, so plain creation order would update the animator first. It
    // would then miss the trigger set in the second frame, and LateUpdate would still read Empty.
    Swinger* s = GameObject::Create("Late")->AddComponent<Swinger>();
    s->anim = anim;
    Frame();
    Frame();
    EXPECT_EQ(s->seenAfterUpdate, "AttackStart");
}

TEST_F(AnimatorTest, CycleOffsetParameterShiftsWhereTheClipIsSampled) {
    auto clip = std::make_shared<AnimationClip>("Walk", 1, true);
    clip->SetVectorKeys("Body/Arm", AnimatedProperty::Position, {{0, {0, 0, 0}}, {1, {4, 0, 0}}},
                        TangentMode::Linear);
    auto ctl = std::make_shared<AnimatorController>("Walkers");
    ctl->AddParameter("Random", AnimatorParameterType::Float);
    ctl->AddState(ctl->AddLayer("Base"), "Walk", {.clip = clip, .cycleOffsetParameter = "Random"});
    anim->setController(ctl);
    // The offset counts in cycles and is added only for sampling: 0.25 + 0.5 = 0.75 gives x = 3,
    // then 0.5 + 0.5 = 1 wraps to 0.
    anim->SetFloat("Random", 0.5f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 3) << "0.25 into the state, sampled at 0.75";
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime(0), 0.25f) << "the state's own time is not shifted";
    Frame(0.25f);
    EXPECT_FLOAT_EQ(arm->localPosition().x, 0) << "wraps round the loop";
}
