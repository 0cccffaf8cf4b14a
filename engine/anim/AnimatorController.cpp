#include "engine/anim/AnimatorController.h"

#include <map>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"
#include "engine/core/Assets.h"

namespace engine {

using animjson::Where;
using nlohmann::json;

namespace {

// A building error; its detail is reported against a field when the controller came from JSON.
class BuildError : public AnimationError {
public:
    // The base receives the full text for what(), while detail keeps the message without the
    // controller's name. At needs that bare form, because the field's own error already says where
    // it happened.
    BuildError(const std::string& full, std::string detail)
        : AnimationError(full), detail(std::move(detail)) {}
    std::string detail;
};

bool ModeFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    using M = AnimatorConditionMode;
    using T = AnimatorParameterType;
    // The animator evaluates conditions without checking types, so a mismatch has to be stopped
    // here: it reads the bool member for If and IfNot and a number for the comparisons.
    switch (mode) {
        case M::If:
            return type == T::Bool || type == T::Trigger;
        // Unlike If, this takes no trigger. A trigger is a signal to wait for, and testing for its
        // absence would hold whenever nothing had been signalled.
        case M::IfNot:
            return type == T::Bool;
        case M::Greater:
        case M::Less:
        case M::Equals:
        case M::NotEqual:
            return type == T::Int || type == T::Float;
    }
    return false;
}

}  // namespace

const char* AnimatorParameterTypeName(AnimatorParameterType t) {
    // The words match those ReadType accepts, so messages use the spelling found in content. The
    // animator's warnings use them too.
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// ---- building -------------------------------------------------------------------------------

AnimatorController::AnimatorController(std::string name) : name_(std::move(name)) {}

void AnimatorController::Fail(const std::string& message) const {
    // Never returns. LayerAt, StateIn and the Add methods depend on that, as they go on to use the
    // index or name just checked.
    throw BuildError("animator controller '" + name_ + "': " + message, message);
}

AnimatorLayer& AnimatorController::LayerAt(int layer) {
    if (layer < 0 || size_t(layer) >= layers_.size()) Fail("no layer " + std::to_string(layer));
    return layers_[size_t(layer)];
}

int AnimatorController::StateIn(int layer, std::string_view state) {
    // Fetched first so that a bad layer number is reported as such, and not as a missing state.
    AnimatorLayer& l = LayerAt(layer);
    int s = FindState(layer, state);
    if (s < 0) Fail("no state '" + std::string(state) + "' in layer '" + l.name + "'");
    return s;
}

int AnimatorController::AddParameter(std::string name, AnimatorParameterType type,
                                     float defaultValue) {
    if (name.empty()) Fail("a parameter needs a name");
    // Lookup returns the first match, so a second parameter of the same name could never be
    // reached. The checks run before anything is stored, and a refused parameter leaves the list
    // as it was.
    if (FindParameter(name) >= 0) Fail("parameter '" + name + "' is defined twice");
    if (type == AnimatorParameterType::Trigger) defaultValue = 0;  // triggers start unset
    parameters_.push_back({std::move(name), type, defaultValue});
    // The index is the parameter's position, which conditions and states store and by which the
    // animator keeps its values.
    return int(parameters_.size()) - 1;
}

int AnimatorController::AddLayer(std::string name, float weight) {
    if (FindLayer(name) >= 0) Fail("layer '" + name + "' is defined twice");
    AnimatorLayer& l = layers_.emplace_back();
    l.name = std::move(name);
    // Stored as given. Animator copies it when the controller is set, and its blending treats 1 or
    // more as full and 0 or less as off.
    l.weight = weight;
    return int(layers_.size()) - 1;
}

int AnimatorController::AddState(int layer, std::string name, AnimatorStateDesc desc) {
    AnimatorLayer& l = LayerAt(layer);
    if (name.empty()) Fail("a state needs a name");
    if (FindState(layer, name) >= 0)
        Fail("state '" + name + "' is defined twice in layer '" + l.name + "'");
    if (desc.duration < 0) Fail("state '" + name + "': a duration cannot be negative");
    AnimatorState& s = l.states.emplace_back();
    s.name = std::move(name);
    s.clip = std::move(desc.clip);
    float clipLength = s.clip ? s.clip->length() : 0;
    s.duration = desc.duration > 0 ? desc.duration : (clipLength > 0 ? clipLength : 1.0f);
    s.speed = desc.speed;
    s.loop = desc.loop.value_or(s.clip ? s.clip->loop() : false);
    // A parameter the state reads must be a defined float; a state that fails is not kept.
    auto floatParameter = [&](const std::string& param, const char* what) {
        int p = FindParameter(param);
        if (p < 0 || parameters_[size_t(p)].type != AnimatorParameterType::Float) {
            std::string bad = "state '" + s.name + "': " + what + " parameter '" + param + "' " +
                              (p < 0 ? "is not defined" : "is not a float");
            l.states.pop_back();
            Fail(bad);
        }
        return p;
    };
    if (!desc.speedParameter.empty())
        s.speedParameter = floatParameter(desc.speedParameter, "speed");
    s.cycleOffset = desc.cycleOffset;
    if (!desc.cycleOffsetParameter.empty())
        s.cycleOffsetParameter = floatParameter(desc.cycleOffsetParameter, "cycle offset");
    return int(l.states.size()) - 1;
}

void AnimatorController::SetDefaultState(int layer, std::string_view state) {
    // StateIn throws before the assignment, so an unknown name leaves the previous default in
    // place.
    LayerAt(layer).defaultState = StateIn(layer, state);
}

AnimatorController::TransitionBuilder AnimatorController::AddTransition(int layer,
                                                                        std::string_view from,
                                                                        std::string_view to) {
    // Both ends are resolved before the transition is created, so a wrong name adds nothing.
    int a = StateIn(layer, from);
    int b = StateIn(layer, to);
    AnimatorTransition& t = LayerAt(layer).states[size_t(a)].transitions.emplace_back();
    t.destination = b;
    // The label, such as "Idle -> Run", goes into the errors of the builder calls that follow. It
    // is a copy, so the caller's names need not outlive this call.
    return TransitionBuilder(*this, t, std::string(from) + " -> " + std::string(to));
}

AnimatorController::TransitionBuilder AnimatorController::AddAnyStateTransition(
    int layer, std::string_view to) {
    int b = StateIn(layer, to);
    // Kept on the layer and not on a state. The animator tries this list before the current
    // state's own transitions, in the order added.
    AnimatorTransition& t = LayerAt(layer).anyStateTransitions.emplace_back();
    t.destination = b;
    return TransitionBuilder(*this, t, "any state -> " + std::string(to));
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::When(
    std::string_view parameter, AnimatorConditionMode mode, float threshold) {
    int p = c_->FindParameter(parameter);
    if (p < 0)
        c_->Fail("transition " + label_ + ": unknown parameter '" + std::string(parameter) + "'");
    AnimatorParameterType type = c_->parameters_[size_t(p)].type;
    if (!ModeFits(mode, type))
        c_->Fail("transition " + label_ + ": this condition does not fit " +
                 AnimatorParameterTypeName(type) + " parameter '" + std::string(parameter) + "'");
    t_->conditions.push_back({p, mode, threshold});
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::ExitTime(
    float normalised) {
    // Values above 1 are allowed and count plays: 2.5 lets a looping state leave once it has run
    // two and a half times. Below 1, a looping state gets the chance once per cycle.
    if (normalised < 0) c_->Fail("transition " + label_ + ": an exit time cannot be negative");
    t_->hasExitTime = true;
    t_->exitTime = normalised;
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Blend(float seconds) {
    // Zero or less is stored as 0, which makes the change a cut with no fade.
    t_->blend = seconds > 0 ? seconds : 0;
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::Offset(
    float normalised) {
    // A position in the destination state, where 0.5 enters it halfway. No range is enforced;
    // sampling wraps the time in a looping state and clamps it in others.
    t_->offset = normalised;
    return *this;
}

AnimatorController::TransitionBuilder& AnimatorController::TransitionBuilder::CanTransitionToSelf(
    bool on) {
    // Matters for any-state transitions alone. A state's own transition back to itself is tried
    // whatever this says.
    t_->canTransitionToSelf = on;
    return *this;
}

// ---- reading --------------------------------------------------------------------------------

int AnimatorController::FindParameter(std::string_view name) const {
    // An exact, case-sensitive search from the front. The animator repeats it for each access by
    // name.
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindLayer(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].name == name) return int(i);
    return -1;
}

int AnimatorController::FindState(int layer, std::string_view name) const {
    // An unknown layer gives -1 here, where LayerAt would throw, so the animator can ask without
    // handling errors.
    if (layer < 0 || size_t(layer) >= layers_.size()) return -1;
    const auto& states = layers_[size_t(layer)].states;
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return int(i);
    return -1;
}

// ---- content ----------------------------------------------------------------------------

namespace {

// Runs a building step and reports its error against the field being read.
template <typename F>
auto At(const Where& where, F&& f) {
    // Catches BuildError alone, so a field error raised inside f passes through with its own field
    // intact. The auto return type drops references, which is why the callers below return the
    // address of a builder and not the builder itself.
    try {
        return f();
    } catch (const BuildError& e) {
        where.Fail(e.detail);
    }
}

AnimatorParameterType ReadType(const json& j, const Where& where) {
    // The spelling must match exactly, in lower case. There is no return after the failure because
    // where.Fail does not come back.
    std::string s = animjson::String(j, where);
    if (s == "float") return AnimatorParameterType::Float;
    if (s == "int") return AnimatorParameterType::Int;
    if (s == "bool") return AnimatorParameterType::Bool;
    if (s == "trigger") return AnimatorParameterType::Trigger;
    where.Fail("unknown parameter type '" + s + "' (bool, int, float, trigger)");
}

void ReadParameter(AnimatorController& c, const json& j, const Where& where) {
    animjson::ExpectObject(j, where);
    animjson::OnlyFields(j, {"name", "type", "default"}, where);
    std::string name = animjson::String(animjson::Require(j, "name", where), where.Field("name"));
    AnimatorParameterType type = ReadType(animjson::Require(j, "type", where), where.Field("type"));
    // A parameter without a default starts at 0, which for a bool means false.
    float def = 0;
    if (auto it = j.find("default"); it != j.end()) {
        Where dw = where.Field("default");
        switch (type) {
            case AnimatorParameterType::Bool:
                // Bools travel as 1 or 0, since a parameter has a single float default; the
                // animator turns anything but 0 back into true.
                def = animjson::Boolean(*it, dw) ? 1.0f : 0.0f;
                break;
            case AnimatorParameterType::Int:
                // Judged by how the number is written: 3 passes, but 3.0 is parsed as a
                // floating-point value and refused.
                if (!it->is_number_integer()) dw.Fail("expected a whole number");
                def = float(it->get<int>());
                break;
            case AnimatorParameterType::Float:
                def = animjson::Number(*it, dw);
                break;
            case AnimatorParameterType::Trigger:
                // Refused whatever the value, since AddParameter would otherwise quietly replace
                // it with 0.
                dw.Fail("a trigger has no default (it starts unset)");
        }
    }
    // By now the type and default have been read, so what AddParameter can still reject is the
    // name: empty or used twice. Hence the field it is reported against.
    At(where.Field("name"), [&] { return c.AddParameter(name, type, def); });
}

AnimatorConditionMode ReadMode(const json& j, const Where& where) {
    std::string s = animjson::String(j, where);
    // Two spellings are accepted for each of the truth tests; the error below lists the shorter
    // set.
    if (s == "true" || s == "if") return AnimatorConditionMode::If;
    if (s == "false" || s == "ifNot") return AnimatorConditionMode::IfNot;
    if (s == "greater") return AnimatorConditionMode::Greater;
    if (s == "less") return AnimatorConditionMode::Less;
    if (s == "equals") return AnimatorConditionMode::Equals;
    if (s == "notEqual") return AnimatorConditionMode::NotEqual;
    where.Fail("unknown condition mode '" + s + "' (true, false, greater, less, equals, notEqual)");
}

// A null from means an any-state transition; otherwise it names the source state.
void ReadTransition(AnimatorController& c, int layer, const std::string* from, const json& j,
                    const Where& where) {
    animjson::ExpectObject(j, where);
    animjson::OnlyFields(
        j, {"to", "conditions", "exitTime", "blend", "offset", "canTransitionToSelf"}, where);
    std::string to = animjson::String(animjson::Require(j, "to", where), where.Field("to"));
    // b holds pointers to the controller and to the new transition, so the calls below change that
    // transition in place. It is already part of the controller at this point; if a later field is
    // bad, the exception abandons the whole controller.
    auto b = At(where.Field("to"), [&] {
        return from ? c.AddTransition(layer, *from, to) : c.AddAnyStateTransition(layer, to);
    });
    // Records whether anything can make the transition fire. An empty conditions array leaves it
    // false, so it is treated like a missing one.
    bool any = false;
    if (auto it = j.find("conditions"); it != j.end()) {
        Where cw = where.Field("conditions");
        animjson::ExpectArray(*it, cw);
        for (size_t i = 0; i < it->size(); ++i) {
            const json& cj = (*it)[i];
            Where w = cw.Index(i);
            animjson::ExpectObject(cj, w);
            animjson::OnlyFields(cj, {"parameter", "mode", "value"}, w);
            std::string p =
                animjson::String(animjson::Require(cj, "parameter", w), w.Field("parameter"));
            // The mode may be left out for bools and triggers: a condition naming just its
            // parameter waits for it to be true or set.
            AnimatorConditionMode mode = AnimatorConditionMode::If;
            if (auto m = cj.find("mode"); m != cj.end()) mode = ReadMode(*m, w.Field("mode"));
            // Comparisons must state their value and truth tests must not, so a forgotten number
            // is not taken for 0 and a meaningless one is not ignored.
            bool needsValue =
                mode != AnimatorConditionMode::If && mode != AnimatorConditionMode::IfNot;
            if (needsValue && !cj.contains("value")) w.Fail("missing field 'value'");
            if (!needsValue && cj.contains("value"))
                w.Field("value").Fail("a true/false condition takes no value");
            float value = animjson::NumberOr(cj, "value", 0, w);
            // Looked up here as well as in When so that the error lands on the parameter field.
            // What When can then still reject is the mode, which is reported on the mode field, or
            // on the condition when no mode was written.
            int pi = c.FindParameter(p);
            if (pi < 0) w.Field("parameter").Fail("unknown parameter '" + p + "'");
            At(cj.contains("mode") ? w.Field("mode") : w, [&] { return &b.When(p, mode, value); });
            any = true;
        }
    }
    if (auto it = j.find("exitTime"); it != j.end()) {
        float e = animjson::Number(*it, where.Field("exitTime"));
        At(where.Field("exitTime"), [&] { return &b.ExitTime(e); });
        any = true;
    }
    // TransitionFires refuses a transition with neither, so it could never be taken.
    if (!any) where.Fail("a transition needs conditions or an exit time");
    // The defaults give a cut to the start of the destination, with no re-entry from an any-state
    // transition into the state already running.
    b.Blend(animjson::NumberOr(j, "blend", 0, where));
    b.Offset(animjson::NumberOr(j, "offset", 0, where));
    b.CanTransitionToSelf(animjson::BooleanOr(j, "canTransitionToSelf", false, where));
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& j,
                                                                 const std::string& sourceName) {
    Where root{sourceName, ""};
    animjson::ExpectObject(j, root);
    animjson::OnlyFields(j, {"name", "parameters", "clips", "layers"}, root);
    // An unnamed controller takes the source's name, so its own error messages can still be
    // traced.
    auto c = std::make_shared<AnimatorController>(animjson::StringOr(j, "name", sourceName, root));

    // Parameters come first because states and conditions look them up by name as they are read.
    if (auto it = j.find("parameters"); it != j.end()) {
        Where pw = root.Field("parameters");
        animjson::ExpectArray(*it, pw);
        for (size_t i = 0; i < it->size(); ++i) ReadParameter(*c, (*it)[i], pw.Index(i));
    }

    // Needed during reading alone. States share ownership of the clips they use, so a clip that no
    // state names is released when this function returns.
    std::map<std::string, std::shared_ptr<const AnimationClip>, std::less<>> clips;
    if (auto it = j.find("clips"); it != j.end()) {
        Where cw = root.Field("clips");
        animjson::ExpectArray(*it, cw);
        for (size_t i = 0; i < it->size(); ++i) {
            Where w = cw.Index(i);
            auto clip = AnimationClip::FromJson((*it)[i], w);
            // States refer to clips by name, so one without a name could not be used.
            if (clip->name().empty()) w.Fail("missing field 'name'");
            // emplace keeps the first entry and reports the clash, so a repeated name is an error
            // and never a silent replacement.
            if (!clips.emplace(clip->name(), clip).second)
                w.Field("name").Fail("clip '" + clip->name() + "' is defined twice");
        }
    }

    const json& layers = animjson::Require(j, "layers", root);
    Where lw = root.Field("layers");
    animjson::ExpectArray(layers, lw);
    if (layers.empty()) lw.Fail("a controller needs at least one layer");
    // States first, so that transitions may lead to states defined after them.
    for (size_t li = 0; li < layers.size(); ++li) {
        const json& lj = layers[li];
        Where w = lw.Index(li);
        animjson::ExpectObject(lj, w);
        animjson::OnlyFields(lj, {"name", "weight", "defaultState", "states", "anyState"}, w);
        std::string name = animjson::String(animjson::Require(lj, "name", w), w.Field("name"));
        float weight = animjson::NumberOr(lj, "weight", 1, w);
        // The controller starts empty and gains one layer per pass, so this index equals li. The
        // second loop depends on that when it uses li directly.
        int layer = At(w.Field("name"), [&] { return c->AddLayer(name, weight); });
        const json& states = animjson::Require(lj, "states", w);
        Where sw = w.Field("states");
        animjson::ExpectArray(states, sw);
        // The animator looks up its current state without a check, so a layer with none would give
        // it nothing to run.
        if (states.empty()) sw.Fail("a layer needs at least one state");
        for (size_t si = 0; si < states.size(); ++si) {
            const json& sj = states[si];
            Where s = sw.Index(si);
            animjson::ExpectObject(sj, s);
            animjson::OnlyFields(sj,
                                 {"name", "clip", "duration", "speed", "speedParameter", "loop",
                                  "cycleOffset", "cycleOffsetParameter", "transitions"},
                                 s);
            std::string stateName =
                animjson::String(animjson::Require(sj, "name", s), s.Field("name"));
            AnimatorStateDesc desc;
            if (auto ci = sj.find("clip"); ci != sj.end()) {
                std::string clipName = animjson::String(*ci, s.Field("clip"));
                auto found = clips.find(clipName);
                if (found == clips.end()) s.Field("clip").Fail("no clip named '" + clipName + "'");
                desc.clip = found->second;
            }
            desc.duration = animjson::NumberOr(sj, "duration", 0, s);
            // AddState checks this too, but its error would be reported on a different field.
            if (desc.duration < 0) s.Field("duration").Fail("a duration cannot be negative");
            desc.speed = animjson::NumberOr(sj, "speed", 1, s);
            desc.speedParameter = animjson::StringOr(sj, "speedParameter", "", s);
            // Set only when written, so that AddState can tell "not given" from false and fall
            // back on the clip's own setting.
            if (sj.contains("loop")) desc.loop = animjson::BooleanOr(sj, "loop", false, s);
            desc.cycleOffset = animjson::NumberOr(sj, "cycleOffset", 0, s);
            desc.cycleOffsetParameter = animjson::StringOr(sj, "cycleOffsetParameter", "", s);
            // A building error carries no field, so the one to report is chosen beforehand: a
            // named parameter if there is one, otherwise the state's name.
            Where at = !desc.speedParameter.empty()         ? s.Field("speedParameter")
                       : !desc.cycleOffsetParameter.empty() ? s.Field("cycleOffsetParameter")
                                                            : s.Field("name");
            At(at, [&] { return c->AddState(layer, stateName, desc); });
        }
        // Read after the layer's states have been added, so it may name any of them.
        if (auto di = lj.find("defaultState"); di != lj.end()) {
            std::string def = animjson::String(*di, w.Field("defaultState"));
            At(w.Field("defaultState"), [&] {
                c->SetDefaultState(layer, def);
                return 0;
            });
        }
    }
    for (size_t li = 0; li < layers.size(); ++li) {
        const json& lj = layers[li];
        Where w = lw.Index(li);
        // The constant lookup needs the key to exist, which the first loop has made sure of.
        const json& states = lj["states"];
        for (size_t si = 0; si < states.size(); ++si) {
            const json& sj = states[si];
            auto ti = sj.find("transitions");
            if (ti == sj.end()) continue;
            Where tw = w.Field("states").Index(si).Field("transitions");
            animjson::ExpectArray(*ti, tw);
            // States were added in array order, so si finds the matching one. The reference holds
            // while transitions are read, since no state is added in this loop.
            const std::string& from = c->layers()[li].states[si].name;
            // Array order becomes priority: when several transitions could fire in one update, the
            // first is taken.
            for (size_t k = 0; k < ti->size(); ++k)
                ReadTransition(*c, int(li), &from, (*ti)[k], tw.Index(k));
        }
        if (auto ai = lj.find("anyState"); ai != lj.end()) {
            Where aw = w.Field("anyState");
            animjson::ExpectArray(*ai, aw);
            for (size_t k = 0; k < ai->size(); ++k)
                ReadTransition(*c, int(li), nullptr, (*ai)[k], aw.Index(k));
        }
    }
    return c;
}

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view text,
                                                              const std::string& sourceName) {
    json j;
    try {
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {  // syntax errors and numbers out of range alike
        throw AnimationError(ContentError::Kind::Malformed, sourceName, "",
                             std::string("not valid JSON: ") + e.what());
    }
    return FromJson(j, sourceName);
}

// resources/NAME.json: {"type": "AnimatorController", ...the controller's own shape}
void AnimatorController::Register() {
    Assets::RegisterType<AnimatorController>(
        "AnimatorController",
        [](const nlohmann::json& doc, AssetReader& reader) -> std::shared_ptr<AnimatorController> {
            // The document is const, so the change is made on a copy. "type" belongs to the asset
            // wrapper and is not among the fields FromJson lists as its own.
            nlohmann::json body = doc;
            body.erase("type");
            try {
                return AnimatorController::FromJson(body, reader.file());
            } catch (const AnimationError& e) {
                // The parts are handed over separately instead of using what(), which would repeat
                // the file and field in the text. BuildError derives from AnimationError and is
                // caught here too.
                reader.Fail(e.field(), e.message(), e.kind());  // the file is the reader's own
                return nullptr;
            }
        });
}

}  // namespace engine
