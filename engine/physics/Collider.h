// The base of every collider: a shape on a game object that takes part in contacts and
// queries. It moves with the nearest rigidbody among its object and ancestors (as part of
// that body) or, when there is none, stands as static geometry. Enabling adds it to the
// physics world, disabling removes it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"

class btCollisionObject;

namespace engine {

class PhysicsWorld;
class Rigidbody;
class Transform;
struct ColliderShape;

class Collider : public Component {
public:
    static void Register();  // its fields, for content

    Collider();
    ~Collider() override;

    // Triggers report overlaps and never push.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);

    // World axis-aligned box around the collider, from its current transform.
    virtual Bounds bounds() const = 0;
    // The rigidbody this collider moves with: its own object's, else the nearest ancestor's.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    // The shape in the collider's own frame (before center), sized for the given world scale;
    // null when there is nothing to collide with (an empty mesh).
    virtual std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale) const = 0;
    // Gives a shape this collider made the size for a new world scale where it is, as
    // CreateShape(lossyScale) would have made it; false when the shape must be made anew.
    virtual bool RescaleShape(ColliderShape& /*shape*/, Vector3 /*lossyScale*/) const {
        return false;
    }
    // The shape frame relative to the transform, unscaled: the collider's center and, for
    // capsules, no extra turn (Bullet has a shape per axis).
    virtual Vector3 shapeCenter() const { return Vector3::zero(); }
    // A concave shape cannot be part of a moving body's compound shape.
    virtual bool concave() const { return false; }
    // Subclass setters call this so the shape is rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    friend class CollisionFilter;
    friend class Rigidbody;

    enum class Role { None, Static, Child, Proxy };

    bool isTrigger_ = false;

    // Physics world bookkeeping (valid while registered).
    PhysicsWorld* world_ = nullptr;
    Transform* tf_ = nullptr;
    Role role_ = Role::None;
    Rigidbody* body_ = nullptr;                  // Child and Proxy: the body it moves with
    std::unique_ptr<ColliderShape> shape_;       // built for scale_
    std::unique_ptr<btCollisionObject> object_;  // Static and Proxy: its own collision object
    int childIndex_ = -1;                        // Child: index in the body's shape
    Vector3 scale_{1, 1, 1};
    Vector3 relPos_;  // Child and Proxy: shape frame relative to the body's object frame
    Quaternion relRot_;
    std::uint64_t versionOffset_ = 0;  // Child and Proxy: own version minus the body's
    int layer_ = 0;
    int registryIndex_ = -1;
    bool attachDirty_ = false;  // attachment or shape must be recomputed
    bool shapeDirty_ = false;
    bool poseDirty_ = false;  // Static: moved by code
};

}  // namespace engine
