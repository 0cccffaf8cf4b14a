// Runs an AnimatorController on a game object: parameter values, the current state of each
// layer, transitions, and the pose of the clips written to the object and its children.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) {
        setController(std::move(controller));
    }
    static void Register();  // its fields, for content

    // The state machine; setting it puts every parameter at its default and every layer in its
    // default state at time 0.
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    void setController(std::shared_ptr<const AnimatorController> controller);

    float speed = 1;               // multiplies the time of every layer
    bool useUnscaledTime = false;  // keep animating while the game is paused

    // Parameters. An unknown name or a mismatched kind is a warning (once per name) and no change.
    void SetBool(std::string_view name, bool value);  // also sets or clears a trigger
    bool GetBool(std::string_view name) const;        // bools and triggers
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetTrigger(std::string_view name);  // stays set until a transition consumes it
    void ResetTrigger(std::string_view name);
    bool HasParameter(std::string_view name) const;

    // Layers and states.
    int layerCount() const { return int(layers_.size()); }
    int GetLayerIndex(std::string_view name) const;  // -1 when absent
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);
    const std::string& GetCurrentStateName(int layer) const;  // "" for an unknown layer
    bool IsInState(int layer, std::string_view name) const;
    // Normalised time of the current state: 0 at its start, 1 at its end; the whole part counts
    // loops, and it keeps growing past 1 in a state that does not loop.
    float GetNormalizedTime(int layer) const;
    bool IsInTransition(int layer) const;  // a pose cross-fade is running

    // Enters a state at once (the name may be "Layer.State"); layer -1: the first layer that
    // has it. The pose follows at the next update, also while paused.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0);
    // The same, fading the pose over blendSeconds.
    void CrossFade(std::string_view state, float blendSeconds, int layer = -1,
                   float normalizedTime = 0);

    // Advances by seconds of animator time and writes the pose (Update does this each frame
    // with the scaled frame time).
    void Advance(float seconds);
    // Forgets which objects the clips' paths lead to (after the hierarchy was rebuilt).
    void Rebind() { bindings_.clear(); }

    void Update() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    struct LayerRun {
        int state = 0;
        float time = 0;  // normalised
        int from = -1;   // the state faded out of, or -1
        float fromTime = 0;
        float blendElapsed = 0;
        float blendDuration = 0;
        float weight = 1;
        // Leaving the current state: fade the pose out of it over seconds, or cut at once.
        void FadeFromCurrent(float seconds) {
            if (seconds > 0) {
                from = state;
                fromTime = time;
                blendElapsed = 0;
                blendDuration = seconds;
            } else {
                from = -1;
            }
        }
    };
    struct PoseEntry {
        Transform* target;
        AnimatedProperty property;
        Vector3 v;     // position or scale
        Quaternion q;  // rotation
    };

    int Param(std::string_view name, AnimatorParameterType wanted, bool alsoTrigger,
              const char* op) const;
    void Warn(std::string_view key, const std::string& message) const;
    bool FindStateForPlay(std::string_view state, int& layer, int& index) const;
    float StateSpeed(const AnimatorState& s) const;
    bool ConditionHolds(const AnimatorCondition& c) const;
    bool TransitionFires(const AnimatorTransition& t, const AnimatorState& s, float prev, float now,
                         float& overshoot) const;
    void StepLayer(size_t layer, float dt);
    void ApplyPose();
    void SampleState(const AnimatorState& s, float normalizedTime, std::vector<PoseEntry>& out);
    Transform* Bind(const std::string& path);
    PoseEntry BaseOf(Transform* t, AnimatedProperty p) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerRun> layers_;
    bool poseDirty_ = true;
    std::unordered_map<std::string, Ref<Transform>> bindings_;
    std::vector<PoseEntry> pose_, layerPose_, fromPose_;
    mutable std::unordered_set<std::string> warned_;
};

}  // namespace engine
