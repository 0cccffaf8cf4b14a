/*
 * Parses controllers from JSON and builds them in code, checking that good data drives an animator
 * and that bad data is refused with an error naming the exact spot. One valid document serves both
 * JSON tests: the first runs it frame by frame, the second mostly breaks one detail at a time and
 * compares the error text. The expected messages repeat names and positions from that document, so
 * an edit to it can change them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// Base lists Walk first but starts in Idle, which separates defaultState from mere order.
// AttackStart gives no duration and takes the clip's 0.25. The error cases search this text for
// exact fragments, so its spacing counts too.
const char* kCharacter = R"({
  "parameters": [
    {"name": "Walking", "type": "bool"},
    {"name": "Attack", "type": "trigger"},
    {"name": "AttackSpeed", "type": "float", "default": 2},
    {"name": "State", "type": "int", "default": 1}
  ],
  "clips": [
    {"name": "Chop", "curves": [
      {"path": "Arm", "property": "position", "interpolation": "linear",
       "keys": [[0, [0, 0, 0]], [0.25, [0, 2, 0]]]}]}
  ],
  "layers": [
    {"name": "Base", "defaultState": "Idle", "states": [
      {"name": "Walk", "transitions": [{"to": "Idle", "conditions": [{"parameter": "Walking", "mode": "false"}]}]},
      {"name": "Idle", "transitions": [{"to": "Walk", "conditions": [{"parameter": "Walking", "mode": "true"}]}]}
    ]},
    {"name": "Attack", "states": [
      {"name": "Empty", "transitions": [{"to": "AttackStart", "conditions": [{"parameter": "Attack"}]}]},
      {"name": "AttackStart", "clip": "Chop", "speedParameter": "AttackSpeed",
       "transitions": [{"to": "Attacking", "exitTime": 1}]},
      {"name": "Attacking", "duration": 0.5, "transitions": [{"to": "Empty", "exitTime": 1,
                                                              "conditions": [{"parameter": "State", "mode": "greater", "value": 0}]}]}
    ]}
  ]
})";

// Text that parses yields a marker that no expected message contains, so data accepted by mistake
// fails the comparison instead of passing.
std::string ErrorOf(const std::string& text) {
    try {
        AnimatorController::Parse(text, "Character.json");
    } catch (const AnimationError& e) {
        return e.what();
    }
    return "(accepted)";
}

}  // namespace

TEST(AnimatorControllerJsonTest, ReadsAControllerThatDrivesAnAnimator) {
    auto ctl = AnimatorController::Parse(kCharacter, "Character.json");
    EXPECT_EQ(ctl->name(), "Character.json");
    ASSERT_EQ(ctl->layers().size(), 2u);
    // defaultState is an index into states, here 1 since Walk is listed first.
    EXPECT_EQ(ctl->layers()[0].states[size_t(ctl->layers()[0].defaultState)].name, "Idle");
    EXPECT_FLOAT_EQ(ctl->layers()[1].states[1].duration, 0.25f) << "the clip's length";

    Runtime runtime;
    GameObject* go = GameObject::Create("Player");
    Transform* armT = GameObject::Create("Arm")->transform();
    // The clip's path Arm is resolved from the animator's object, so the arm has to be its child
    // under that name.
    armT->SetParent(go->transform(), false);
    Animator* anim = go->AddComponent<Animator>(ctl);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Idle");
    EXPECT_EQ(anim->GetInteger("State"), 1);
    anim->SetTrigger("Attack");
    // This frame takes the trigger and enters AttackStart at time 0; playing starts with the next
    // one.
    runtime.RunFrame(0.0625f);
    EXPECT_EQ(anim->GetCurrentStateName(1), "AttackStart");
    runtime.RunFrame(0.0625f);  // speed 2 from the parameter's default: half way
    // 0.0625 s at speed 2 covers 0.125 of the clip's 0.25, which is half, and puts the arm half
    // way between y 0 and 2.
    EXPECT_FLOAT_EQ(anim->GetNormalizedTime(1), 0.5f);
    EXPECT_FLOAT_EQ(armT->localPosition().y, 1);
    // The second half brings the state to 1, its exit time, and the layer moves on without a
    // condition.
    runtime.RunFrame(0.0625f);
    EXPECT_EQ(anim->GetCurrentStateName(1), "Attacking");
    anim->SetBool("Walking", true);
    runtime.RunFrame(0.0625f);
    EXPECT_EQ(anim->GetCurrentStateName(0), "Walk");
}

TEST(AnimatorControllerJsonTest, BadDataNamesTheSourceAndTheField) {
    // Changes the first match only, in a fresh copy. A fragment that is not found is named by the
    // check before replace throws on npos; the check can't be an ASSERT because the lambda returns
    // a value.
    auto with = [](const std::string& from, const std::string& to) {
        std::string s = kCharacter;
        size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // The text is a std::string because with returns a temporary, which a const char* would
    // outlive.
    struct Case {
        std::string json;
        const char* message;
    };
    // Indices count from 0, so layers[1].states[2] is Attacking. Taking the first match also picks
    // the place: the first "mode": "true" belongs to Idle -> Walk, hence layers[0].states[1]. The
    // last three rows replace the whole document.
    const Case cases[] = {
        {with(R"("parameter": "Attack"})", R"("parameter": "Atack"})"),
         "Character.json: layers[1].states[0].transitions[0].conditions[0].parameter: unknown "
         "parameter 'Atack'"},
        {with(R"("to": "Attacking")", R"("to": "Swinging")"),
         "Character.json: layers[1].states[1].transitions[0].to: no state 'Swinging' in layer "
         "'Attack'"},
        {with(R"("type": "bool")", R"("type": "boolean")"),
         "Character.json: parameters[0].type: unknown parameter type 'boolean'"},
        {with(R"("to": "Attacking", "exitTime": 1)", R"("to": "Attacking", "exitTme": 1)"),
         "Character.json: layers[1].states[1].transitions[0]: unknown field 'exitTme'"},
        {with(R"("clip": "Chop")", R"("clip": "Run")"),
         "Character.json: layers[1].states[1].clip: no clip named 'Run'"},
        {with(R"("mode": "true")", R"("mode": "greater", "value": 1)"),
         "Character.json: layers[0].states[1].transitions[0].conditions[0].mode: transition Idle "
         "-> Walk: this "
         "condition does not fit bool parameter 'Walking'"},
        {with(R"("mode": "greater", "value": 0)", R"("mode": "greater")"),
         "Character.json: layers[1].states[2].transitions[0].conditions[0]: missing field 'value'"},
        {with(R"("speedParameter": "AttackSpeed")", R"("speedParameter": "Walking")"),
         "Character.json: layers[1].states[1].speedParameter: state 'AttackStart': speed parameter "
         "'Walking' is not a "
         "float"},
        {with(R"({"name": "Walk", )", R"({"name": "Idle", )"),
         "Character.json: layers[0].states[1].name: state 'Idle' is defined twice in layer 'Base'"},
        {with(R"("defaultState": "Idle")", R"("defaultState": "Sleep")"),
         "Character.json: layers[0].defaultState: no state 'Sleep' in layer 'Base'"},
        {with(R"([0.25, [0, 2, 0]])", R"([0.25, [0, 2]])"),
         "Character.json: clips[0].curves[0].keys[1].value: expected [x, y, z]"},
        {with(R"({"to": "Attacking", "exitTime": 1})", R"({"to": "Attacking"})"),
         "Character.json: layers[1].states[1].transitions[0]: a transition needs conditions or an "
         "exit time"},
        {with(R"("default": 2)", R"("default": "fast")"),
         "Character.json: parameters[2].default: expected a number"},
        {R"({"parameters": []})", "Character.json: missing field 'layers'"},
        {R"({"layers": [{"name": "Base", "states": []}]})",
         "Character.json: layers[0].states: a layer needs at least one state"},
        {R"({"layers": [)", "Character.json: not valid JSON"},
    };
    for (const Case& c : cases) EXPECT_THAT(ErrorOf(c.json), HasSubstr(c.message));
}

TEST(AnimatorControllerJsonTest, BuildingInCodeRejectsUnknownNames) {
    AnimatorController c("Player");
    c.AddParameter("Walking", AnimatorParameterType::Bool);
    int l = c.AddLayer("Base");
    c.AddState(l, "Idle");
    c.AddState(l, "Walk");
    EXPECT_THROW(c.AddTransition(l, "Idle", "Run"), AnimationError);
    auto t = c.AddTransition(l, "Idle", "Walk");
    try {
        t.OnTrigger("Jump");
        ADD_FAILURE() << "accepted an unknown parameter";
    } catch (const AnimationError& e) {
        EXPECT_THAT(
            e.what(),
            HasSubstr(
                "animator controller 'Player': transition Idle -> Walk: unknown parameter 'Jump'"));
    }
    EXPECT_THROW(t.When("Walking", AnimatorConditionMode::Greater, 1), AnimationError)
        << "bools have no order";
    EXPECT_THROW(c.AddState(l, "Idle"), AnimationError);
    // A parameter name is taken whatever its type.
    EXPECT_THROW(c.AddParameter("Walking", AnimatorParameterType::Float), AnimationError);
}
