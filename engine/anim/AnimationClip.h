// A named piece of animation: curves that move, turn and scale objects found by slash path
// from the animated object ("" is the object itself), sampled at a time within its length.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/math/Math.h"

namespace engine {

class Transform;

namespace animjson {
struct Where;
}

// What a track animates; all local to the object's parent.
enum class AnimatedProperty { Position, Rotation, Scale };

struct QuaternionKey {
    float time = 0;
    Quaternion value;
};

class AnimationClip {
public:
    // One property of one object. Axis curves animate x, y, z (Euler degrees for a rotation);
    // an axis without a curve keeps the object's own value. A rotation may instead be keyed
    // as quaternions, turned between by the shortest arc.
    struct Track {
        std::string path;
        AnimatedProperty property = AnimatedProperty::Position;
        std::array<std::optional<AnimationCurve>, 3> axes;
        std::vector<QuaternionKey> rotationKeys;  // sorted by time
        bool steppedRotation = false;             // hold each quaternion key until the next

        bool usesQuaternions() const { return !rotationKeys.empty(); }
        Vector3 SampleVector(float time, Vector3 base) const;  // position or scale
        Quaternion SampleRotation(float time, Quaternion base) const;
        float endTime() const;  // the last key's time
    };

    // A length of 0 or less means "up to the last key".
    explicit AnimationClip(std::string name = "", float length = 0, bool loop = false);

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    float length() const;
    void setLength(float seconds) { length_ = seconds; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }

    // One axis (0 x, 1 y, 2 z) of a property of the object at path.
    void SetCurve(std::string_view path, AnimatedProperty property, int axis, AnimationCurve curve);
    void SetCurves(std::string_view path, AnimatedProperty property, AnimationCurve x,
                   AnimationCurve y, AnimationCurve z);
    // Vector keys, one curve per axis with slopes by the mode (rotation: Euler degrees).
    void SetVectorKeys(std::string_view path, AnimatedProperty property,
                       const std::vector<std::pair<float, Vector3>>& keys,
                       TangentMode mode = TangentMode::Smooth);
    // A rotation keyed as quaternions; replaces Euler curves on that path.
    void SetRotationKeys(std::string_view path, std::vector<QuaternionKey> keys,
                         bool stepped = false);

    const std::vector<Track>& tracks() const { return tracks_; }

    // Poses the hierarchy under root at a time clamped into [0, length]; missing paths are skipped.
    void SampleAnimation(Transform* root, float time) const;
    // Resolves a track's path below root ("" is root itself); null when absent.
    static Transform* ResolvePath(Transform* root, std::string_view path);

    // Content form (documented with AnimatorController::FromJson). Throws AnimationError.
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json,
                                                   std::string_view sourceName);
    static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& json,
                                                   const animjson::Where& where);

private:
    Track& TrackFor(std::string_view path, AnimatedProperty property);

    std::string name_;
    float length_ = 0;
    bool loop_ = false;
    std::vector<Track> tracks_;
};

}  // namespace engine
