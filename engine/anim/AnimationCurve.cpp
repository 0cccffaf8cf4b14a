#include "engine/anim/AnimationCurve.h"

#include "engine/anim/AnimJson.h"
#include "engine/anim/AnimationError.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimJson.h"

namespace engine {

using nlohmann::json;

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Keys (0, 0) and (2, 4) give 2 per second. A gap that is not positive gives 0 instead of a
// division by zero.
float Slope(const Keyframe& a, const Keyframe& b) {
    float dt = b.time - a.time;
    return dt > 0 ? (b.value - a.value) / dt : 0;
}

// JSON has no number for infinity, so a step is spelled as a word; Number refuses a value that is
// not finite.
float ReadTangent(const json& j, const animjson::Where& where) {
    if (j.is_string() && j.get<std::string>() == "stepped") return Keyframe::kStepped;
    if (!j.is_number()) where.Fail("expected a number or \"stepped\"");
    return animjson::Number(j, where);
}

json WriteTangent(float t) {
    // Either sign of infinity is written as "stepped" and reads back as positive infinity.
    // Evaluate treats both signs as a step.
    if (std::isinf(t)) return "stepped";
    return t;
}

Keyframe ReadKey(const json& j, const animjson::Where& where) {
    Keyframe k;
    if (j.is_array()) {
        if (j.size() != 2 && j.size() != 4)
            where.Fail("expected [time, value] or [time, value, in, out]");
        k.time = animjson::Number(j[0], where.Index(0));
        k.value = animjson::Number(j[1], where.Index(1));
        if (j.size() == 4) {
            k.inTangent = ReadTangent(j[2], where.Index(2));
            k.outTangent = ReadTangent(j[3], where.Index(3));
        }
        return k;
    }
    if (!j.is_object()) where.Fail("expected a key: {\"time\", \"value\"} or [time, value]");
    animjson::OnlyFields(j, {"time", "value", "inTangent", "outTangent"}, where);
    k.time = animjson::Number(animjson::Require(j, "time", where), where.Field("time"));
    k.value = animjson::Number(animjson::Require(j, "value", where), where.Field("value"));
    // Slopes left out stay at the Keyframe default of 0, which is flat.
    if (auto it = j.find("inTangent"); it != j.end())
        k.inTangent = ReadTangent(*it, where.Field("inTangent"));
    if (auto it = j.find("outTangent"); it != j.end())
        k.outTangent = ReadTangent(*it, where.Field("outTangent"));
    return k;
}

std::vector<float> Numbers(const json& j, size_t count, const char* shape,
                           const animjson::Where& where) {
    if (!j.is_array() || j.size() != count) where.Fail(std::string("expected ") + shape);
    std::vector<float> out;
    for (size_t i = 0; i < count; ++i) out.push_back(animjson::Number(j[i], where.Index(i)));
    return out;
}

}  // namespace

// Compares exactly, without tolerance. Stepped slopes match because equal infinities compare
// equal.
bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
}

bool operator==(const AnimationCurve& a, const AnimationCurve& b) { return a.keys_ == b.keys_; }

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys)
    : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    // The stable sort keeps equal times in the order given, so the loop below lets the last one
    // win: (1, 5), (0, 0), (1, 7) becomes (0, 0), (1, 7).
    std::stable_sort(keys.begin(), keys.end(), ByTime);
    for (const Keyframe& k : keys) {
        if (!keys_.empty() && keys_.back().time == k.time)
            keys_.back() = k;
        else
            keys_.push_back(k);
    }
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    return AnimationCurve({Keyframe{t0, v0, 0, 0}, Keyframe{t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero below, so the curve collapses to a single key holding the
    // end value.
    if (t0 == t1) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
    // Reversed times work too: from (2, 10) to (0, 0) the slope is -10 / -2 = 5, and the
    // constructor then puts the keys in order.
    float s = (v1 - v0) / (t1 - t0);
    return AnimationCurve({Keyframe{t0, v0, s, s}, Keyframe{t1, v1, s, s}});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
    if (t0 == t1) return AnimationCurve({Keyframe{t0, value, 0, 0}});
    // Two keys, not one, so that firstTime and lastTime span the requested range.
    return AnimationCurve({Keyframe{t0, value, 0, 0}, Keyframe{t1, value, 0, 0}});
}

AnimationCurve AnimationCurve::FromPoints(const std::vector<std::pair<float, float>>& points,
                                          TangentMode mode) {
    std::vector<Keyframe> keys;
    keys.reserve(points.size());
    for (auto [t, v] : points) keys.push_back({t, v, 0, 0});
    // The constructor must sort and merge the points first, since SetTangents takes slopes from
    // neighbouring keys.
    AnimationCurve c(std::move(keys));
    c.SetTangents(mode);
    return c;
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // also NaN
    if (time >= keys_.back().time) return keys_.back().value;
    // Finds the key after time. The checks above rule out both ends, so k0.time <= time < k1.time
    // and dt is above zero.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    // A step on either side of the segment is enough. This has to come before the blend, where
    // infinity times a zero weight would give NaN.
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float dt = k1.time - k0.time;
    // Position within the segment, from 0 up to 1. For keys (0, 0) and (1, 1) with flat slopes,
    // time 0.25 gives h01 = -2 * 0.015625 + 3 * 0.0625 = 0.15625, which is the result.
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Slopes are per second while s runs over the whole segment, so they are scaled by dt.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(Keyframe key) {
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    // A taken time leaves the curve unchanged; use MoveKey to replace the key there.
    if (it != keys_.end() && it->time == key.time) return -1;
    return int(keys_.insert(it, key) - keys_.begin());
}

int AnimationCurve::MoveKey(int index, Keyframe key) {
    // Removed before the search so that the key cannot collide with its own old time and the index
    // counts only the others. With keys at 0, 1 and 2, moving index 0 to 1.5 returns 1; moving it
    // to 2 also returns 1, but replaces that key and leaves two.
    RemoveKey(index);
    auto it = std::lower_bound(keys_.begin(), keys_.end(), key, ByTime);
    if (it != keys_.end() && it->time == key.time) {
        *it = key;  // the moved key takes the place of the one at its new time
        return int(it - keys_.begin());
    }
    return int(keys_.insert(it, key) - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || size_t(index) >= keys_.size()) return;
    keys_.erase(keys_.begin() + index);
}

// Only neighbours' times and values are read, never their slopes, so updating in place is
// independent of the loop order.
void AnimationCurve::SetTangents(TangentMode mode) {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        Keyframe& k = keys_[i];
        switch (mode) {
            case TangentMode::Flat:
                k.inTangent = k.outTangent = 0;
                break;
            case TangentMode::Constant:
                k.inTangent = k.outTangent = Keyframe::kStepped;
                break;
            case TangentMode::Linear:
                // The first key has no segment before it and borrows the slope of the one after;
                // the last key's out slope copies its in slope. For (0, 0), (1, 2), (3, 2) the
                // middle key gets 2 in and 0 out. A lone key gets 0.
                k.inTangent = i > 0 ? Slope(keys_[i - 1], k) : (n > 1 ? Slope(k, keys_[1]) : 0);
                k.outTangent = i + 1 < n ? Slope(k, keys_[i + 1]) : k.inTangent;
                break;
            case TangentMode::Smooth:
                // For those same keys the middle slope is (2 - 0) / (3 - 0), about 0.67, on both
                // sides.
                k.inTangent = k.outTangent =
                    (i > 0 && i + 1 < n) ? Slope(keys_[i - 1], keys_[i + 1]) : 0;
                break;
        }
    }
}

AnimationCurve AnimationCurve::FromJson(const json& j, std::string_view where) {
    return FromJson(j, animjson::Where{std::string(where), ""});
}

AnimationCurve AnimationCurve::FromJson(const json& j, const animjson::Where& at0) {
    animjson::Where where = at0;
    const json* keys = &j;
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        if (name == "EaseInOut") return EaseInOut(0, 0, 1, 1);
        if (name == "Linear") return Linear(0, 0, 1, 1);
        where.Fail("unknown curve '" + name + "' (named curves: EaseInOut, Linear)");
    }
    if (j.is_object()) {
        // Exactly one field is allowed, so a preset cannot be combined with keys or with another
        // preset.
        if (j.size() != 1)
            where.Fail("expected {\"keys\": [...]} or one preset (easeInOut, linear, constant)");
        auto [name, value] = *j.items().begin();
        animjson::Where at = where.Field(name);
        if (name == "easeInOut") {
            auto v = Numbers(value, 4, "[t0, v0, t1, v1]", at);
            return EaseInOut(v[0], v[1], v[2], v[3]);
        }
        if (name == "linear") {
            auto v = Numbers(value, 4, "[t0, v0, t1, v1]", at);
            return Linear(v[0], v[1], v[2], v[3]);
        }
        if (name == "constant") {
            auto v = Numbers(value, 3, "[t0, t1, value]", at);
            return Constant(v[0], v[1], v[2]);
        }
        if (name != "keys") where.Fail("unknown field '" + std::string(name) + "'");
        // Both the list and the path move down into the field, so errors read "keys[2].time" here
        // but "[2].time" for a bare list. An empty list is accepted and gives a curve that
        // evaluates to 0.
        keys = &value;
        where = at;
    }
    animjson::ExpectArray(*keys, where);
    std::vector<Keyframe> out;
    for (size_t i = 0; i < keys->size(); ++i) out.push_back(ReadKey((*keys)[i], where.Index(i)));
    return AnimationCurve(std::move(out));
}

// Writes the full object form with both slopes for each key, whichever short form or preset the
// curve was read from.
json AnimationCurve::ToJson() const {
    json keys = json::array();
    for (const Keyframe& k : keys_)
        keys.push_back({{"time", k.time},
                        {"value", k.value},
                        {"inTangent", WriteTangent(k.inTangent)},
                        {"outTangent", WriteTangent(k.outTangent)}});
    return {{"keys", keys}};
}

// A curve field: {"keys": [...]}, a bare list of keys, a preset such as
// {"easeInOut": [t0, v0, t1, v1]}, or "EaseInOut" / "Linear" for 0..1 over 0..1.
void AnimationCurve::Register() {
    TypeRegistry::Register<AnimationCurve>("AnimationCurve")
        .Codec(
            [](const nlohmann::json& j, AnimationCurve& out, ReadContext& ctx) {
                try {
                    out = AnimationCurve::FromJson(j, animjson::Where{});
                    return true;
                } catch (const AnimationError& e) {
                    if (!e.field().empty())
                        ctx.path += (e.field().front() == '[' ? "" : ".") + e.field();
                    return ctx.Fail(e.kind(), e.message());
                }
            },
            [](const AnimationCurve& c) { return c.ToJson(); });
}

}  // namespace engine
