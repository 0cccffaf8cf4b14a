// The definition an Animator runs: parameters, and layers of named states joined by transitions
// on parameter conditions and exit times. Plain data, built in code or read from JSON, and shared
// by every animator that plays it.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationError.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
const char* AnimatorParameterTypeName(AnimatorParameterType t);  // "float", "int", ...

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;  // the starting value of a float; ints and bools read it as int/bool
};

enum class AnimatorConditionMode {
    If,        // bool true / trigger set
    IfNot,     // bool false
    Greater,   // int or float above the threshold
    Less,      // int or float below the threshold
    Equals,    // int equal to the threshold (a float within 1e-6)
    NotEqual,  // the opposite
};

struct AnimatorCondition {
    int parameter = -1;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0;
};

struct AnimatorTransition {
    int destination = -1;                       // state index in the same layer
    std::vector<AnimatorCondition> conditions;  // all must hold
    bool hasExitTime = false;
    float exitTime = 1;  // normalised time of the source state
    float blend = 0;     // seconds over which the pose cross-fades; the state changes at once
    float offset = 0;    // normalised time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
};

// What a state plays and how fast; meant for designated initialisers:
// AddState(layer, "Swing", {.clip = swing, .speedParameter = "AttackSpeed"}).
struct AnimatorStateDesc {
    std::shared_ptr<const AnimationClip> clip = nullptr;  // may be null: a timing-only state
    float duration = 0;  // seconds for normalised 0..1; 0: the clip's length (1 s without a clip)
    float speed = 1;
    std::string speedParameter = "";  // a float parameter multiplied into speed
    std::optional<bool> loop =
        std::nullopt;                       // default: the clip's loop flag (false without a clip)
    float cycleOffset = 0;                  // normalised shift of where the clip is sampled
    std::string cycleOffsetParameter = "";  // a float parameter used as the shift instead
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;
    float duration = 1;  // resolved, > 0
    float speed = 1;
    int speedParameter = -1;
    bool loop = false;
    float cycleOffset = 0;  // shifts the clip's sampling, not the state's time
    int cycleOffsetParameter = -1;
    std::deque<AnimatorTransition> transitions;  // checked in order
};

struct AnimatorLayer {
    std::string name;
    float weight = 1;  // how much this layer overrides the layers below on what it animates
    int defaultState = 0;
    std::deque<AnimatorState> states;
    std::deque<AnimatorTransition> anyStateTransitions;  // checked before the current state's
};

class AnimatorController {
public:
    static void Register();  // as a content asset type

    // Adds conditions and timing to a transition just added.
    class TransitionBuilder {
    public:
        TransitionBuilder& When(std::string_view parameter, AnimatorConditionMode mode,
                                float threshold = 0);
        TransitionBuilder& OnTrigger(std::string_view trigger) {
            return When(trigger, AnimatorConditionMode::If);
        }
        TransitionBuilder& WhenTrue(std::string_view b) {
            return When(b, AnimatorConditionMode::If);
        }
        TransitionBuilder& WhenFalse(std::string_view b) {
            return When(b, AnimatorConditionMode::IfNot);
        }
        TransitionBuilder& ExitTime(float normalised);
        TransitionBuilder& Blend(float seconds);
        TransitionBuilder& Offset(float normalised);
        TransitionBuilder& CanTransitionToSelf(bool on = true);
        AnimatorTransition& transition() { return *t_; }

    private:
        friend class AnimatorController;
        TransitionBuilder(AnimatorController& c, AnimatorTransition& t, std::string label)
            : c_(&c), t_(&t), label_(std::move(label)) {}
        AnimatorController* c_;
        AnimatorTransition* t_;
        std::string label_;  // "Idle -> Walk", for errors
    };

    explicit AnimatorController(std::string name = "");

    const std::string& name() const { return name_; }

    // Building. Unknown names and mismatched kinds throw AnimationError. The first state added
    // to a layer is its default state.
    int AddParameter(std::string name, AnimatorParameterType type, float defaultValue = 0);
    int AddLayer(std::string name, float weight = 1);
    int AddState(int layer, std::string name, AnimatorStateDesc desc = {});
    void SetDefaultState(int layer, std::string_view state);
    TransitionBuilder AddTransition(int layer, std::string_view from, std::string_view to);
    TransitionBuilder AddAnyStateTransition(int layer, std::string_view to);

    // Reading.
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorLayer>& layers() const { return layers_; }
    int FindParameter(std::string_view name) const;  // -1 when absent
    int FindLayer(std::string_view name) const;
    int FindState(int layer, std::string_view name) const;

    // Reads a controller from content. Throws AnimationError naming the source and the field.
    static std::shared_ptr<AnimatorController> FromJson(const nlohmann::json& json,
                                                        const std::string& sourceName);
    // The same from JSON text (a syntax error names the source too).
    static std::shared_ptr<AnimatorController> Parse(std::string_view text,
                                                     const std::string& sourceName);

    /* The JSON shape:
    {
      "name": "Player",                       // optional; the source name otherwise
      "parameters": [
        {"name": "Walking", "type": "bool", "default": false},
        {"name": "AttackSpeed", "type": "float", "default": 1},
        {"name": "State", "type": "int"},      // default 0 / false
        {"name": "Attack", "type": "trigger"}
      ],
      "clips": [                               // referenced by name from states
        {"name": "Swing", "length": 0.4, "loop": false,   // length: default the last key's time
         "curves": [
           {"path": "Body/Arm",                // slash path from the animator's object; "" = itself
            "property": "rotation",            // position | rotation (Euler degrees) | scale |
                                               // quaternion | one axis: position.y, rotation.x, ...
            "interpolation": "smooth",         // smooth (default) | linear | flat | constant;
                                               // quaternions: linear (default) | constant
            "keys": [{"time": 0, "value": [0, 0, 0]}, [0.2, [-80, 0, 0]]]},
           {"property": "position.y",          // one axis: keys as curve keys, slopes optional
            "keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 2}, [0.4, 0]]}
         ]}
      ],
      "layers": [
        {"name": "Base", "weight": 1, "defaultState": "Idle",   // default: the first state
         "states": [
           {"name": "Idle", "clip": "Idle",
            "duration": 0.5,                   // optional; default the clip's length (1 s without)
            "speed": 1, "speedParameter": "AttackSpeed",         // optional
            "loop": true,                      // optional; default the clip's flag
            "cycleOffset": 0.25,               // optional: sample the clip this much later
            "cycleOffsetParameter": "Random",  // optional: a float parameter as the offset
            "transitions": [
              {"to": "Walk",
               "conditions": [{"parameter": "Walking", "mode": "true"}],
               "exitTime": 0.9,                // optional: also wait for this normalised time
               "blend": 0.1,                   // optional: pose cross-fade seconds
               "offset": 0}                    // optional: destination start, normalised
            ]}
         ],
         "anyState": [{"to": "Hit", "conditions": [{"parameter": "Attack"}],
                       "canTransitionToSelf": false}]}
      ]
    }
    Condition modes: "true" / "false" (bools), trigger conditions need no mode ("true"),
    "greater" / "less" / "equals" / "notEqual" with "value" (ints and floats). A transition
    needs at least one condition or an exit time. */

private:
    AnimatorLayer& LayerAt(int layer);
    int StateIn(int layer, std::string_view state);  // its index; fails when the layer lacks it
    [[noreturn]] void Fail(const std::string& message) const;

    std::string name_;
    std::vector<AnimatorParameter> parameters_;
    std::deque<AnimatorLayer> layers_;
};

}  // namespace engine
