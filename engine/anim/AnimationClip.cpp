/*
 * Stores animation as tracks, one per pair of object path and property, and poses a Transform
 * hierarchy from them at a given time. The setters find or create the track and keep a rotation
 * either as Euler curves or as quaternion keys, with the latest call winning. Sampling resolves
 * each path again, reads the current local value as a base and writes the result back, so unkeyed
 * axes survive. The JSON readers at the end feed the same setters, which means content and code
 * build clips under the same rules.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimJson.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

using animjson::Where;
using nlohmann::json;

// ---- tracks ---------------------------------------------------------------------------------

Vector3 AnimationClip::Track::SampleVector(float time, Vector3 base) const {
    // An axis with no curve keeps its component of base: with only y keyed, (1, 2, 3) changes in
    // its second number alone.
    for (int a = 0; a < 3; ++a)
        if (axes[size_t(a)]) base[a] = axes[size_t(a)]->Evaluate(time);
    return base;
}

Quaternion AnimationClip::Track::SampleRotation(float time, Quaternion base) const {
    if (usesQuaternions()) {
        const auto& k = rotationKeys;
        // Written as a negated comparison so that a NaN time also lands on the first key.
        if (!(time > k.front().time)) return k.front().value;
        if (time >= k.back().time) return k.back().value;
        // Finds the first key after time. The two returns above guarantee that it exists and has a
        // key before it.
        auto it = std::upper_bound(k.begin(), k.end(), time,
                                   [](float t, const QuaternionKey& q) { return t < q.time; });
        const QuaternionKey& b = *it;
        const QuaternionKey& a = *(it - 1);
        if (steppedRotation) return a.value;
        // Here a.time <= time < b.time, so the divisor is above zero even when several keys share
        // a time. Keys at 1 and 2 sampled at 1.5 give a fraction of 0.5.
        return Quaternion::Slerp(a.value, b.value, (time - a.time) / (b.time - a.time));
    }
    // With nothing keyed, base is returned untouched instead of going through Euler angles and
    // back.
    if (!axes[0] && !axes[1] && !axes[2]) return base;
    Vector3 e = base.eulerAngles();
    return Quaternion::Euler(SampleVector(time, e));
}

float AnimationClip::Track::endTime() const {
    float end = 0;
    for (const auto& c : axes)
        if (c) end = std::max(end, c->lastTime());
    if (!rotationKeys.empty()) end = std::max(end, rotationKeys.back().time);
    return end;
}

// ---- the clip -------------------------------------------------------------------------------

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : name_(std::move(name)), length_(length), loop_(loop) {}

// An explicit length wins over the keys. With length 2 and a last key at 3, SampleAnimation stops
// at 2; with length 5, the last key's value holds from 3 to 5. A clip without tracks or explicit
// length has length 0.
float AnimationClip::length() const {
    if (length_ > 0) return length_;
    float end = 0;
    for (const Track& t : tracks_) end = std::max(end, t.endTime());
    return end;
}

// Keeps at most one track per path and property. The returned reference points into tracks_, so a
// later call that adds a track may invalidate it.
AnimationClip::Track& AnimationClip::TrackFor(std::string_view path, AnimatedProperty property) {
    for (Track& t : tracks_)
        if (t.path == path && t.property == property) return t;
    Track& t = tracks_.emplace_back();
    t.path = std::string(path);
    t.property = property;
    return t;
}

void AnimationClip::SetCurve(std::string_view path, AnimatedProperty property, int axis,
                             AnimationCurve curve) {
    if (axis < 0 || axis > 2) return;
    Track& t = TrackFor(path, property);
    // SampleRotation prefers quaternion keys whenever there are some, so they must go or the new
    // Euler curve would have no effect.
    if (property == AnimatedProperty::Rotation) t.rotationKeys.clear();
    t.axes[size_t(axis)] = std::move(curve);
}

void AnimationClip::SetCurves(std::string_view path, AnimatedProperty property, AnimationCurve x,
                              AnimationCurve y, AnimationCurve z) {
    SetCurve(path, property, 0, std::move(x));
    SetCurve(path, property, 1, std::move(y));
    SetCurve(path, property, 2, std::move(z));
}

void AnimationClip::SetVectorKeys(std::string_view path, AnimatedProperty property,
                                  const std::vector<std::pair<float, Vector3>>& keys,
                                  TangentMode mode) {
    // Splits the vectors into three independent curves. Going through SetCurve means that Euler
    // keys for a rotation also drop its quaternion keys.
    for (int a = 0; a < 3; ++a) {
        std::vector<std::pair<float, float>> points;
        points.reserve(keys.size());
        for (const auto& [t, v] : keys) points.emplace_back(t, v[a]);
        SetCurve(path, property, a, AnimationCurve::FromPoints(points, mode));
    }
}

void AnimationClip::SetRotationKeys(std::string_view path, std::vector<QuaternionKey> keys,
                                    bool stepped) {
    // SampleRotation does a binary search and needs time order; the stable sort keeps keys of
    // equal time in the order given.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    for (auto& k : keys) k.value = k.value.normalized();
    Track& t = TrackFor(path, AnimatedProperty::Rotation);
    // Euler curves are dropped so the track holds one form of rotation. Passing no keys therefore
    // leaves a track that returns the object's own rotation.
    for (auto& c : t.axes) c.reset();
    t.rotationKeys = std::move(keys);
    t.steppedRotation = stepped;
}

Transform* AnimationClip::ResolvePath(Transform* root, std::string_view path) {
    if (!root) return nullptr;
    return path.empty() ? root : root->Find(path);
}

void AnimationClip::SampleAnimation(Transform* root, float time) const {
    // length() is never negative, so the bounds are in order. Looping is not applied here: a time
    // past the end holds the final pose, and a caller that wants a loop must wrap the time itself.
    time = std::clamp(time, 0.0f, length());
    for (const Track& track : tracks_) {
        Transform* t = ResolvePath(root, track.path);
        if (!t) continue;
        switch (track.property) {
            case AnimatedProperty::Position:
                // The current local position serves as the base, which is how axes without a curve
                // stay as they are.
                t->setLocalPosition(track.SampleVector(time, t->localPosition()));
                break;
            case AnimatedProperty::Scale:
                t->setLocalScale(track.SampleVector(time, t->localScale()));
                break;
            case AnimatedProperty::Rotation:
                t->setLocalRotation(track.SampleRotation(time, t->localRotation()));
                break;
        }
    }
}

// ---- content ----------------------------------------------------------------------------

namespace {

// Maps a content name to the track property and to the way its keys are read. "rotation" and
// "quaternion" share AnimatedProperty::Rotation, so for the same path they land in one track and
// the later entry in the file replaces the other form.
struct PropertyName {
    const char* name;
    AnimatedProperty property;
    int axis;  // -1: all three
    bool quaternion;
};

constexpr PropertyName kProperties[] = {
    {"position", AnimatedProperty::Position, -1, false},
    {"position.x", AnimatedProperty::Position, 0, false},
    {"position.y", AnimatedProperty::Position, 1, false},
    {"position.z", AnimatedProperty::Position, 2, false},
    {"rotation", AnimatedProperty::Rotation, -1, false},
    {"rotation.x", AnimatedProperty::Rotation, 0, false},
    {"rotation.y", AnimatedProperty::Rotation, 1, false},
    {"rotation.z", AnimatedProperty::Rotation, 2, false},
    {"scale", AnimatedProperty::Scale, -1, false},
    {"scale.x", AnimatedProperty::Scale, 0, false},
    {"scale.y", AnimatedProperty::Scale, 1, false},
    {"scale.z", AnimatedProperty::Scale, 2, false},
    {"quaternion", AnimatedProperty::Rotation, -1, true},
};

// An absent field gives nullopt, not a default, because ReadTrack's three key forms each treat a
// missing mode differently. Quaternions have no slopes, so only linear and constant apply to them.
std::optional<TangentMode> ReadInterpolation(const json& track, const Where& where,
                                             bool quaternion) {
    auto it = track.find("interpolation");
    if (it == track.end()) return std::nullopt;
    std::string s = animjson::String(*it, where.Field("interpolation"));
    if (s == "constant") return TangentMode::Constant;
    if (s == "linear") return TangentMode::Linear;
    if (!quaternion) {
        if (s == "smooth") return TangentMode::Smooth;
        if (s == "flat") return TangentMode::Flat;
        where.Field("interpolation")
            .Fail("unknown interpolation '" + s + "' (smooth, linear, flat, constant)");
    }
    where.Field("interpolation")
        .Fail("unknown interpolation '" + s + "' for quaternions (linear, constant)");
}

// A key whose value is an array: {"time": t, "value": [...]} or [t, [...]].
std::pair<float, const json*> ReadArrayKey(const json& k, const Where& where) {
    if (k.is_array()) {
        if (k.size() != 2) where.Fail("expected [time, value]");
        return {animjson::Number(k[0], where.Index(0)), &k[1]};
    }
    if (!k.is_object()) where.Fail("expected a key: {\"time\", \"value\"} or [time, value]");
    animjson::OnlyFields(k, {"time", "value"}, where);
    // The pointer refers into the caller's JSON, which must outlive its use. The value's shape is
    // left unchecked here; Vec3 or Quat does that.
    return {animjson::Number(animjson::Require(k, "time", where), where.Field("time")),
            &animjson::Require(k, "value", where)};
}

void ReadTrack(AnimationClip& clip, const json& j, const Where& where) {
    animjson::ExpectObject(j, where);
    animjson::OnlyFields(j, {"path", "property", "interpolation", "keys"}, where);
    std::string path = animjson::StringOr(j, "path", "", where);
    std::string propName =
        animjson::String(animjson::Require(j, "property", where), where.Field("property"));
    const PropertyName* prop = nullptr;
    for (const auto& p : kProperties)
        if (propName == p.name) prop = &p;
    if (!prop)
        where.Field("property")
            .Fail("unknown property '" + propName +
                  "' (position, rotation, scale, quaternion, or one axis like position.y)");
    std::optional<TangentMode> mode = ReadInterpolation(j, where, prop->quaternion);
    const json& keys = animjson::Require(j, "keys", where);
    Where kw = where.Field("keys");
    animjson::ExpectArray(keys, kw);
    // An empty curve evaluates to 0, so letting one through would drive the axis to 0 instead of
    // leaving it alone.
    if (keys.empty()) kw.Fail("a curve needs at least one key");

    if (prop->axis >= 0) {
        AnimationCurve curve = AnimationCurve::FromJson(keys, kw);
        // Given a mode, the slopes written in the keys are overwritten. Without one they stay, and
        // keys that state no slopes are flat, so a single axis eases at each key where a whole
        // vector defaults to Smooth.
        if (mode) curve.SetTangents(*mode);
        clip.SetCurve(path, prop->property, prop->axis, std::move(curve));
    } else if (prop->quaternion) {
        std::vector<QuaternionKey> qs;
        for (size_t i = 0; i < keys.size(); ++i) {
            auto [t, v] = ReadArrayKey(keys[i], kw.Index(i));
            qs.push_back({t, animjson::Quat(*v, kw.Index(i).Field("value"))});
        }
        // A missing mode compares unequal to Constant, so quaternion keys blend by default.
        clip.SetRotationKeys(path, std::move(qs), mode == TangentMode::Constant);
    } else {
        std::vector<std::pair<float, Vector3>> vs;
        for (size_t i = 0; i < keys.size(); ++i) {
            auto [t, v] = ReadArrayKey(keys[i], kw.Index(i));
            vs.emplace_back(t, animjson::Vec3(*v, kw.Index(i).Field("value")));
        }
        clip.SetVectorKeys(path, prop->property, vs, mode.value_or(TangentMode::Smooth));
    }
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, std::string_view sourceName) {
    return FromJson(j, Where{std::string(sourceName), ""});
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& j, const Where& where) {
    animjson::ExpectObject(j, where);
    animjson::OnlyFields(j, {"name", "length", "loop", "curves"}, where);
    auto clip = std::make_shared<AnimationClip>(animjson::StringOr(j, "name", "", where),
                                                animjson::NumberOr(j, "length", 0, where),
                                                animjson::BooleanOr(j, "loop", false, where));
    // Checks the stored field because length() would hide a negative value behind the last key's
    // time. Zero passes and means the length follows the keys.
    if (clip->length_ < 0) where.Field("length").Fail("a length cannot be negative");
    if (auto it = j.find("curves"); it != j.end()) {
        Where cw = where.Field("curves");
        animjson::ExpectArray(*it, cw);
        for (size_t i = 0; i < it->size(); ++i) ReadTrack(*clip, (*it)[i], cw.Index(i));
    }
    return clip;
}

}  // namespace engine
