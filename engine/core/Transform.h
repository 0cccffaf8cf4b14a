// Position, rotation and scale of a game object relative to its parent, and the hierarchy:
// ordered children, lookup by name or slash path, conversions between local and world space.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform() = default;
    static void Register();  // its fields, for content

    // Local placement.
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalPosition(Vector3 p);
    void setLocalRotation(Quaternion q);
    void setLocalScale(Vector3 s);
    void setLocalEulerAngles(Vector3 e) { setLocalRotation(Quaternion::Euler(e)); }
    void SetLocalPositionAndRotation(Vector3 p, Quaternion q);

    // World placement.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;  // exact without rotated, non-uniform parents
    void setPosition(Vector3 p);
    void setRotation(Quaternion q);
    void setEulerAngles(Vector3 e) { setRotation(Quaternion::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);
    const Matrix4x4& localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    void setForward(Vector3 f) { setRotation(Quaternion::LookRotation(f)); }
    void setUp(Vector3 u) { setRotation(Quaternion::FromToRotation(Vector3::up(), u)); }

    void Translate(Vector3 delta, bool worldSpace = false);
    void Rotate(Vector3 eulerDeg, bool worldSpace = false);
    void RotateAround(Vector3 point, Vector3 axis, float angleDeg);
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    Vector3 TransformPoint(Vector3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(Vector3 p) const {
        return worldToLocalMatrix().MultiplyPoint3x4(p);
    }
    Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }  // not scaled
    Vector3 InverseTransformDirection(Vector3 d) const {
        return Quaternion::Inverse(rotation()) * d;
    }
    Vector3 TransformVector(Vector3 v) const { return localToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(Vector3 v) const {
        return worldToLocalMatrix().MultiplyVector(v);
    }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root() const;
    // keepWorld: the world placement stays and the local one is recomputed.
    void SetParent(Transform* newParent, bool keepWorld = true);
    int childCount() const { return int(children_.size()); }
    Transform* GetChild(int i) const { return children_.at(size_t(i)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Changes whenever any object gets a new parent: caches of parent links check it.
    static std::uint64_t hierarchyVersion() { return hierarchyVersion_; }
    // Changes whenever any transform's placement changes: lets a reader skip work when nothing
    // moved.
    static std::uint64_t placementVersion() { return placementVersion_; }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    Transform* Find(std::string_view nameOrPath) const;  // direct children; "a/b/c" walks down
    std::string PathFromRoot() const;  // "Root/Child/This", as Scene::FindByPath reads it
    bool IsChildOf(const Transform* other) const;  // true for itself too
    void DetachChildren();

    // ---- what is drawn -----------------------------------------------------------------
    // A moving body that interpolates lends its transform a DrawnPose: its physics poses
    // before and after the last step. That transform and everything below it are drawn
    // between the two, by the fraction of a step the frame has gone past it
    // (Time::fixedStepFraction()); moved by code since the step, they are drawn where they
    // are. Game code reads the physics pose as always: only these drawn* calls differ.
    struct DrawnPose {
        Vector3 fromPosition, toPosition;
        Quaternion fromRotation, toRotation;
        std::uint64_t version = 0;  // of the transform when toPosition was written
    };
    void setDrawnPose(const DrawnPose* pose);  // the lender keeps it alive; null: none
    Vector3 drawnPosition() const;
    Quaternion drawnRotation() const;
    Matrix4x4 drawnLocalToWorldMatrix() const;
    // Whether this transform is drawn somewhere else than where it is (an interpolating body
    // at or above it). Cheap when no body interpolates.
    bool IsDrawnElsewhere() const;

    // Set on every change of this transform or an ancestor; readers clear it.
    bool hasChanged = true;
    // Bumped on every change of this transform's world placement.
    std::uint64_t version() const { return version_; }

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scene;
    void MarkDirty();
    // The drawn shift of the nearest interpolating ancestor (or this): world points p are
    // drawn at to + turn * (p - pivot). False when there is none.
    bool DrawnShift(Vector3& pivot, Vector3& to, Quaternion& turn) const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4x4 world_;
    mutable Quaternion worldRotation_;
    mutable bool dirty_ = true;
    std::uint64_t version_ = 0;
    static inline std::uint64_t hierarchyVersion_ = 1;
    static inline std::uint64_t placementVersion_ = 1;
    const DrawnPose* drawn_ = nullptr;
    static inline int drawnPoses_ = 0;  // transforms with a drawn pose, anywhere
};

}  // namespace engine
