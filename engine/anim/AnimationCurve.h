// A float curve over time: keyframes with in and out slopes joined by cubic Hermite segments,
// held at the first and last key's value outside the keys. Tweens, fades and clips use it.
#pragma once

#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

namespace animjson {
struct Where;
}

// One key of a curve. Slopes are value per second; an infinite slope makes the segment a step
// (the left key's value holds until the next key).
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;

    static constexpr float kStepped = std::numeric_limits<float>::infinity();
};

// How slopes are derived when keys are given as points.
enum class TangentMode {
    Flat,      // zero slopes: every segment eases in and out
    Linear,    // straight lines between keys
    Smooth,    // slope through the neighbours (Catmull-Rom); the ends are flat
    Constant,  // steps
};

class AnimationCurve {
public:
    static void Register();  // as a content field: keys, presets and names

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(
        std::vector<Keyframe> keys);  // sorted by time; equal times keep the last

    // 3t^2 - 2t^3 shaped from (t0, v0) to (t1, v1) with zero slopes at both keys.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Keys through (time, value) points, slopes by the mode.
    static AnimationCurve FromPoints(const std::vector<std::pair<float, float>>& points,
                                     TangentMode mode);

    float Evaluate(float time) const;  // 0 for an empty curve

    // Keys, kept sorted by time.
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return int(keys_.size()); }
    const Keyframe& operator[](int i) const { return keys_.at(size_t(i)); }
    int AddKey(Keyframe key);  // index of the new key; -1 when a key already has that time
    int AddKey(float time, float value) {
        return AddKey(Keyframe{time, value, 0, 0});
    }                                      // flat slopes
    int MoveKey(int index, Keyframe key);  // the key's new index
    void RemoveKey(int index);
    void SetTangents(TangentMode mode);  // recomputes every key's slopes
    float firstTime() const { return keys_.empty() ? 0 : keys_.front().time; }
    float lastTime() const { return keys_.empty() ? 0 : keys_.back().time; }

    // Content form: {"keys": [...]} or a bare array of keys, each {"time", "value", "inTangent",
    // "outTangent"} (slopes optional, default 0) or [time, value] / [time, value, in, out];
    // or one of the presets {"easeInOut": [t0, v0, t1, v1]}, {"linear": [t0, v0, t1, v1]},
    // {"constant": [t0, t1, value]}; or the name "EaseInOut" or "Linear", from 0 to 1 over
    // 0..1. "stepped" as a slope is a step. Throws AnimationError naming `where` on bad data.
    static AnimationCurve FromJson(const nlohmann::json& json, std::string_view where);
    static AnimationCurve FromJson(const nlohmann::json& json, const animjson::Where& where);
    nlohmann::json ToJson() const;

    friend bool operator==(const AnimationCurve& a, const AnimationCurve& b);

private:
    std::vector<Keyframe> keys_;
};

bool operator==(const Keyframe& a, const Keyframe& b);

}  // namespace engine
