#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// GetCurrentStateName returns a reference, so its answer for an unknown layer needs a string that
// outlives the call.
const std::string kEmpty;

}  // namespace

// ---- controller and parameters --------------------------------------------------------------

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    // Everything derived from the old controller goes first, because its indices mean nothing in
    // the new one. Marking the pose dirty makes the first Advance write the default states even
    // when no time passes.
    controller_ = std::move(controller);
    values_.clear();
    layers_.clear();
    bindings_.clear();
    poseDirty_ = true;
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters()) {
        Value v;
        v.f = p.defaultFloat;
        // The default is kept in all three forms, and the parameter's type decides which one is
        // used later. Rounding goes to the nearest whole number, halves away from zero: 2.5 gives
        // 3.
        v.i = int(std::lround(p.defaultFloat));
        v.b = p.type != AnimatorParameterType::Trigger && p.defaultFloat != 0;
        values_.push_back(v);
    }
    for (const AnimatorLayer& l : controller_->layers()) {
        // The remaining LayerRun members keep their initial values: time 0 and no fade running.
        LayerRun r;
        r.state = l.defaultState;
        r.weight = l.weight;
        layers_.push_back(r);
    }
}

void Animator::Warn(std::string_view key, const std::string& message) const {
    // A key already in the set means this animator has warned about it, so a faulty call repeated
    // each frame logs once. Param passes the bare parameter name and Bind a "path:" prefix, which
    // keeps the two kinds apart.
    if (!warned_.emplace(key).second) return;
    std::string owner = gameObject() ? gameObject()->name() : std::string("?");
    Log::Warning("Animator on '" + owner + "': " + message);
}

int Animator::Param(std::string_view name, AnimatorParameterType wanted, bool alsoTrigger,
                    const char* op) const {
    if (!controller_) {
        Warn("", "has no controller");
        return -1;
    }
    int p = controller_->FindParameter(name);
    if (p < 0) {
        Warn(name, "parameter '" + std::string(name) + "' does not exist");
        return -1;
    }
    AnimatorParameterType t = controller_->parameters()[size_t(p)].type;
    if (t != wanted && !(alsoTrigger && t == AnimatorParameterType::Trigger)) {
        Warn(name, std::string(op) + " on " + AnimatorParameterTypeName(t) + " parameter '" +
                       std::string(name) + "'");
        return -1;
    }
    return p;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (int p = Param(name, AnimatorParameterType::Bool, true, "SetBool"); p >= 0)
        values_[size_t(p)].b = value;
}

bool Animator::GetBool(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Bool, true, "GetBool");
    return p >= 0 && values_[size_t(p)].b;
}

void Animator::SetInteger(std::string_view name, int value) {
    // Writes i and leaves f at its default; ConditionHolds picks the member by the parameter's
    // type.
    if (int p = Param(name, AnimatorParameterType::Int, false, "SetInteger"); p >= 0)
        values_[size_t(p)].i = value;
}

int Animator::GetInteger(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Int, false, "GetInteger");
    return p >= 0 ? values_[size_t(p)].i : 0;
}

void Animator::SetFloat(std::string_view name, float value) {
    if (int p = Param(name, AnimatorParameterType::Float, false, "SetFloat"); p >= 0)
        values_[size_t(p)].f = value;
}

float Animator::GetFloat(std::string_view name) const {
    int p = Param(name, AnimatorParameterType::Float, false, "GetFloat");
    return p >= 0 ? values_[size_t(p)].f : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (int p = Param(name, AnimatorParameterType::Trigger, false, "SetTrigger"); p >= 0)
        values_[size_t(p)].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (int p = Param(name, AnimatorParameterType::Trigger, false, "ResetTrigger"); p >= 0)
        values_[size_t(p)].b = false;
}

bool Animator::HasParameter(std::string_view name) const {
    // Asks the controller directly instead of going through Param, so probing for an optional
    // parameter logs nothing.
    return controller_ && controller_->FindParameter(name) >= 0;
}

// ---- layers and states ----------------------------------------------------------------------

int Animator::GetLayerIndex(std::string_view name) const {
    return controller_ ? controller_->FindLayer(name) : -1;
}

float Animator::GetLayerWeight(int layer) const {
    return layer >= 0 && size_t(layer) < layers_.size() ? layers_[size_t(layer)].weight : 0;
}

void Animator::SetLayerWeight(int layer, float weight) {
    if (layer < 0 || size_t(layer) >= layers_.size()) return;
    // Clamped here, while the weight copied from the controller is taken as it is. The dirty flag
    // lets the new weight show at the next Advance even if dt is 0.
    layers_[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
    poseDirty_ = true;
}

const std::string& Animator::GetCurrentStateName(int layer) const {
    if (layer < 0 || size_t(layer) >= layers_.size()) return kEmpty;
    return controller_->layers()[size_t(layer)].states[size_t(layers_[size_t(layer)].state)].name;
}

bool Animator::IsInState(int layer, std::string_view name) const {
    // The range check is not redundant: an unknown layer yields "", which would match an empty
    // name.
    return layer >= 0 && size_t(layer) < layers_.size() && GetCurrentStateName(layer) == name;
}

float Animator::GetNormalizedTime(int layer) const {
    return layer >= 0 && size_t(layer) < layers_.size() ? layers_[size_t(layer)].time : 0;
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && size_t(layer) < layers_.size() && layers_[size_t(layer)].from >= 0;
}

// layer is both input and output. A negative value asks for a search and is replaced by the layer
// found; if the search fails it stays negative, and CrossFade then leaves the layer out of its
// warning.
bool Animator::FindStateForPlay(std::string_view state, int& layer, int& index) const {
    if (!controller_) return false;
    if (layer >= int(layers_.size())) return false;
    if (layer >= 0) {
        // The whole name is tried before it is split, so a state with a dot in its own name is
        // still found. Otherwise "Base.Run" matches state "Run", provided this layer is called
        // "Base".
        index = controller_->FindState(layer, state);
        if (index < 0) {  // "Layer.State"
            size_t dot = state.find('.');
            if (dot != std::string_view::npos &&
                controller_->layers()[size_t(layer)].name == state.substr(0, dot))
                index = controller_->FindState(layer, state.substr(dot + 1));
        }
        return index >= 0;
    }
    for (int l = 0; l < int(layers_.size()); ++l) {
        int found = -1;
        // l is never negative here, so the call takes the single-layer branch above and the
        // recursion goes one level deep.
        if (bool ok = FindStateForPlay(state, l, found); ok) {
            layer = l;
            index = found;
            return true;
        }
    }
    return false;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    CrossFade(state, 0, layer, normalizedTime);
}

void Animator::CrossFade(std::string_view state, float blendSeconds, int layer,
                         float normalizedTime) {
    int index = -1;
    if (!FindStateForPlay(state, layer, index)) {
        // Logged directly and not through Warn, so each failed call is reported.
        Log::Warning("Animator on '" + (gameObject() ? gameObject()->name() : std::string("?")) +
                     "': no state '" + std::string(state) + "'" +
                     (layer >= 0 ? " in layer " + std::to_string(layer) : std::string()));
        return;
    }
    LayerRun& r = layers_[size_t(layer)];
    // Must come before state and time are overwritten, since it copies both as the start of the
    // fade. A fade already running is replaced: its older state drops out and the current one
    // becomes the source.
    r.FadeFromCurrent(blendSeconds);
    r.state = index;
    r.time = normalizedTime;
    poseDirty_ = true;
}

// ---- stepping ---------------------------------------------------------------------------

float Animator::StateSpeed(const AnimatorState& s) const {
    // The result may be zero or negative, which holds the state still or plays it backwards.
    float sp = s.speed;
    if (s.speedParameter >= 0) sp *= values_[size_t(s.speedParameter)].f;
    return sp;
}

bool Animator::ConditionHolds(const AnimatorCondition& c) const {
    // AnimatorController accepts just the modes that suit a parameter's type, so b is meaningful
    // for If and IfNot, and i or f for the comparisons.
    const Value& v = values_[size_t(c.parameter)];
    bool isInt = controller_->parameters()[size_t(c.parameter)].type == AnimatorParameterType::Int;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return v.b;
        case AnimatorConditionMode::IfNot:
            return !v.b;
        case AnimatorConditionMode::Greater:
            return isInt ? float(v.i) > c.threshold : v.f > c.threshold;
        case AnimatorConditionMode::Less:
            return isInt ? float(v.i) < c.threshold : v.f < c.threshold;
        case AnimatorConditionMode::Equals:
            // Integers compare with the rounded threshold, so 2.6 matches 3. Floats count as equal
            // within a small tolerance.
            return isInt ? v.i == int(std::lround(c.threshold))
                         : std::fabs(v.f - c.threshold) <= 1e-6f;
        case AnimatorConditionMode::NotEqual:
            return isInt ? v.i != int(std::lround(c.threshold))
                         : std::fabs(v.f - c.threshold) > 1e-6f;
    }
    return false;
}

// Exit time: a looping state with an exit time below 1 leaves each time a cycle passes it;
// otherwise the state may leave on any update once its time has reached the exit time.
bool Animator::TransitionFires(const AnimatorTransition& t, const AnimatorState& s, float prev,
                               float now, float& overshoot) const {
    // Reset per call, so an overshoot from a transition whose conditions then failed cannot carry
    // over to the next candidate.
    overshoot = 0;
    // With neither an exit time nor a condition there is nothing to wait for, and such a
    // transition never fires.
    if (!t.hasExitTime && t.conditions.empty()) return false;
    if (t.hasExitTime) {
        float e = t.exitTime;
        if (s.loop && e < 1) {
            // Counts how often the exit point has been passed. With e = 0.75, prev = 1.7 and now =
            // 1.8, the floors of 0.95 and 1.05 are 0 and 1, so it was crossed; overshoot is 1.8 -
            // 1.75 = 0.05. Time standing still or running backwards does not fire.
            float cycle = std::floor(now - e);
            if (!(now > prev) || cycle <= std::floor(prev - e)) return false;
            overshoot = now - (cycle + e);
        } else {
            if (now < e) return false;
            // Only the step that crosses the exit time has an overshoot. If the state was already
            // past it and waiting for a condition, the next state starts without carried time.
            overshoot = prev < e ? now - e : 0;
        }
    }
    for (const AnimatorCondition& c : t.conditions)
        if (!ConditionHolds(c)) return false;
    return true;
}

void Animator::StepLayer(size_t li, float dt) {
    const AnimatorLayer& layer = controller_->layers()[li];
    LayerRun& r = layers_[li];
    const AnimatorState& s = layer.states[size_t(r.state)];
    float sp = StateSpeed(s);
    float prev = r.time;
    // Converts seconds to normalised time: dt 0.1 at speed 2 in a state of 0.5 s adds 0.4.
    // AddState guarantees a positive duration for this division.
    r.time += dt * sp / s.duration;
    // Backward play stops at the start of a non-looping state. The top is left open so that exit
    // times above 1 can be reached.
    if (!s.loop && r.time < 0) r.time = 0;
    if (r.from >= 0) {
        const AnimatorState& f = layer.states[size_t(r.from)];
        // The state being left keeps playing during the fade, at its own speed and duration, until
        // the blend time is used up.
        r.fromTime += dt * StateSpeed(f) / f.duration;
        r.blendElapsed += dt;
        if (r.blendElapsed >= r.blendDuration) r.from = -1;
    }

    // At most one transition per layer and update; any-state transitions first.
    const AnimatorTransition* fired = nullptr;
    float overshoot = 0;
    for (const AnimatorTransition& t : layer.anyStateTransitions) {
        // Without this skip, a condition that stays true would restart the current state at each
        // update.
        if (t.destination == r.state && !t.canTransitionToSelf) continue;
        // Exit times here are measured on the current state, because an any-state transition has
        // no source of its own.
        if (TransitionFires(t, s, prev, r.time, overshoot)) {
            fired = &t;
            break;
        }
    }
    // Among the state's own transitions the first that fires wins, so the order in which they were
    // added is their priority.
    if (!fired)
        for (const AnimatorTransition& t : s.transitions)
            if (TransitionFires(t, s, prev, r.time, overshoot)) {
                fired = &t;
                break;
            }
    if (!fired) return;

    // Only triggers named by the fired transition are cleared; others stay pending. Parameters are
    // shared between layers, so a trigger used here is already unset for the layers stepped after
    // this one.
    for (const AnimatorCondition& c : fired->conditions)
        if (controller_->parameters()[size_t(c.parameter)].type == AnimatorParameterType::Trigger)
            values_[size_t(c.parameter)].b = false;
    // The time past the exit point carries into the next state, so chained states keep their
    // total length whatever the frame rate.
    float carrySeconds = sp != 0 ? overshoot * s.duration / std::fabs(sp) : 0;
    const AnimatorState& next = layer.states[size_t(fired->destination)];
    r.FadeFromCurrent(fired->blend);
    r.state = fired->destination;
    // An overshoot of 0.05 in a 2 s state at speed 1 is 0.1 s; in a next state of 0.5 s at speed 1
    // that adds 0.2 to the offset.
    r.time = fired->offset + carrySeconds * StateSpeed(next) / next.duration;
}

void Animator::Advance(float seconds) {
    if (!controller_) return;
    float dt = seconds * speed;
    // With no time passing the layers are not stepped, so transitions wait and triggers stay set.
    // A dirty pose is still written below, which is how Play shows while paused.
    if (dt != 0) {
        for (size_t i = 0; i < layers_.size(); ++i) StepLayer(i, dt);
        poseDirty_ = true;
    }
    if (poseDirty_) ApplyPose();
}

void Animator::Update() {
    Advance(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

// ---- the pose -----------------------------------------------------------------------------

Transform* Animator::Bind(const std::string& path) {
    // A cached reference that yields null falls through and the path is resolved again. Failed
    // lookups are not stored, so an object added later is picked up without Rebind.
    auto it = bindings_.find(path);
    if (it != bindings_.end())
        if (Transform* t = it->second.get()) return t;
    Transform* t = AnimationClip::ResolvePath(transform(), path);
    if (!t) {
        Warn("path:" + path, "no object at path '" + path + "'");
        return nullptr;
    }
    bindings_[path] = Ref<Transform>(t);
    return t;
}

Animator::PoseEntry Animator::BaseOf(Transform* t, AnimatedProperty p) const {
    // During ApplyPose, pose_ holds the blend of the layers below, so that value comes first. The
    // transform's current value serves when no lower layer has touched the property.
    for (const PoseEntry& e : pose_)
        if (e.target == t && e.property == p) return e;
    PoseEntry e{t, p, {}, {}};
    if (p == AnimatedProperty::Position)
        e.v = t->localPosition();
    else if (p == AnimatedProperty::Scale)
        e.v = t->localScale();
    else
        e.q = t->localRotation();
    return e;
}

void Animator::SampleState(const AnimatorState& s, float normalizedTime,
                           std::vector<PoseEntry>& out) {
    // Cleared before the clip check, because the buffers are reused and a state without a clip
    // must contribute nothing.
    out.clear();
    if (!s.clip) return;
    float len = s.clip->length();
    // The parameter replaces the constant offset; the two are not added.
    normalizedTime +=
        s.cycleOffsetParameter >= 0 ? values_[size_t(s.cycleOffsetParameter)].f : s.cycleOffset;
    // A looping state at 2.25 samples at 0.25, while a non-looping one holds its last pose at 1.
    // The next line sends a wrapped value of 1 back to the start.
    float u = s.loop ? Repeat(normalizedTime, 1.0f) : Clamp01(normalizedTime);
    if (s.loop && u >= 1) u = 0;
    // Scaled by the clip's length and not the state's duration, so a 1 s clip in a 2 s state plays
    // at half speed.
    float time = u * len;
    for (const AnimationClip::Track& track : s.clip->tracks()) {
        Transform* t = Bind(track.path);
        if (!t) continue;
        PoseEntry e = BaseOf(t, track.property);
        if (track.property == AnimatedProperty::Rotation)
            e.q = track.SampleRotation(time, e.q);
        else
            e.v = track.SampleVector(time, e.v);
        out.push_back(e);
    }
}

void Animator::ApplyPose() {
    poseDirty_ = false;
    // Must be emptied before sampling, or BaseOf would return values from the previous update.
    pose_.clear();
    auto find = [](std::vector<PoseEntry>& v, Transform* t, AnimatedProperty p) -> PoseEntry* {
        for (PoseEntry& e : v)
            if (e.target == t && e.property == p) return &e;
        return nullptr;
    };
    auto mix = [](PoseEntry& into, const PoseEntry& to, float w) {
        // Full weight copies and zero weight leaves the entry alone, so no interpolation rounding
        // creeps in to defeat the unchanged test at the end.
        if (w >= 1) {
            into = to;
            return;
        }
        if (w <= 0) return;
        if (into.property == AnimatedProperty::Rotation)
            into.q = Quaternion::Slerp(into.q, to.q, w);
        else
            into.v = Vector3::Lerp(into.v, to.v, w);
    };
    const auto& layers = controller_->layers();
    for (size_t li = 0; li < layers_.size(); ++li) {
        const LayerRun& r = layers_[li];
        // A layer without weight is not sampled, though StepLayer still moves it on.
        if (r.weight <= 0) continue;
        SampleState(layers[li].states[size_t(r.state)], r.time, layerPose_);
        if (r.from >= 0) {
            // Progress of the fade: 0.1 s into a 0.4 s blend gives 0.25, a quarter of the way to
            // the new state.
            float f = r.blendDuration > 0 ? Clamp01(r.blendElapsed / r.blendDuration) : 1;
            SampleState(layers[li].states[size_t(r.from)], r.fromTime, fromPose_);
            for (PoseEntry& e : layerPose_) {
                PoseEntry start = e;
                // The fade starts from the old state's value, or from the base when the old state
                // did not animate this property.
                if (PoseEntry* src = find(fromPose_, e.target, e.property))
                    start = *src;
                else
                    start = BaseOf(e.target, e.property);
                mix(start, e, f);
                e = start;
            }
            // What only the old state animated lets go gradually.
            for (PoseEntry& src : fromPose_)
                if (!find(layerPose_, src.target, src.property)) {
                    PoseEntry e = src;
                    mix(e, BaseOf(src.target, src.property), f);
                    layerPose_.push_back(e);
                }
        }
        for (const PoseEntry& e : layerPose_) {
            // Lays this layer over those below. If they gave x = 2 and this one gives 6 at weight
            // 0.25, the result is 3.
            if (PoseEntry* into = find(pose_, e.target, e.property)) {
                mix(*into, e, r.weight);
            } else {
                PoseEntry base = BaseOf(e.target, e.property);
                mix(base, e, r.weight);
                pose_.push_back(base);
            }
        }
    }
    // Unchanged values are not written: a write marks the transform moved.
    for (const PoseEntry& e : pose_) {
        Transform* t = e.target;
        switch (e.property) {
            case AnimatedProperty::Position:
                if (!(t->localPosition() == e.v)) t->setLocalPosition(e.v);
                break;
            case AnimatedProperty::Scale:
                if (!(t->localScale() == e.v)) t->setLocalScale(e.v);
                break;
            case AnimatedProperty::Rotation:
                if (!(t->localRotation() == e.q)) t->setLocalRotation(e.q);
                break;
        }
    }
}

// Animators update after the game's own components, so that parameters set in this frame's
// Update take effect in this frame: routines and LateUpdate then see the new state and pose.
void Animator::Register() {
    TypeRegistry::Register<Animator>("Animator")
        .Order(10000)
        .Property(
            "controller",
            [](const Animator& a) {
                return std::const_pointer_cast<AnimatorController>(a.controller());
            },
            [](Animator& a, const std::shared_ptr<AnimatorController>& c) { a.setController(c); })
        .Field("speed", &Animator::speed)
        .Field("useUnscaledTime", &Animator::useUnscaledTime);
}

}  // namespace engine
