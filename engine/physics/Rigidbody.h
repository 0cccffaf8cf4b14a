// A body moved by the physics simulation (or, when kinematic, by code): mass, drag,
// velocities, gravity, freeze flags and forces. The colliders on its object and on
// descendants without a rigidbody of their own make up its shape.
#pragma once

#include <algorithm>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class btRigidBody;
class btCompoundShape;

namespace engine {

class Collider;
class PhysicsWorld;
class Transform;

// How AddForce treats its vector; the numbers are the ones content and saved scenes use.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// Freeze flags: position along, and rotation about, world axes.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) | int(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(int(a) & int(b));
}
constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return RigidbodyConstraints(~int(a) & 126);
}

// Whether a body is drawn between its physics states. Physics steps at 50 Hz and frames come
// at 60: drawn as it is, a body at a steady speed moves on five frames of six and stands on
// the sixth. Interpolate draws it between the last two steps instead (a step behind, evenly);
// game code still reads the physics pose.
enum class RigidbodyInterpolation { None = 0, Interpolate = 1 };

// How a body finds what it runs into. Discrete tests each step where the body ends up: a small
// body falling fast can sink into thin ground further than its own half-size in one step and
// is then pushed out the far side. Continuous also sweeps the way of a step that is long for
// the body's size, so that it stops where the way first meets something.
enum class CollisionDetectionMode { Discrete = 0, Continuous = 1 };

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;
    static void Register();                                  // its fields, for content
    bool CheckFields(FieldProblem& problem) const override;  // mass above 0

    float mass() const { return mass_; }  // as set; the simulation uses at least 1e-7
    void setMass(float m);
    float drag() const { return drag_; }  // linear, per second; 0 = none
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // Kinematic bodies are moved by code (transform or MovePosition) and push dynamic ones.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    RigidbodyInterpolation interpolation() const { return interpolation_; }
    void setInterpolation(RigidbodyInterpolation i);
    CollisionDetectionMode collisionDetectionMode() const { return collisionDetectionMode_; }
    void setCollisionDetectionMode(CollisionDetectionMode m);

    // Velocity of the centre of mass, world units per second; frozen axes read and stay 0.
    Vector3 velocity() const;
    void setVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second, world axes
    void setAngularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // The body's placement (its object's transform, not the centre of mass). Setting it
    // teleports the body; the velocity is kept.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 worldCenterOfMass() const;
    // A physics move: kinematic bodies travel there during the next step (pushing what is in
    // the way and raising contacts); dynamic ones are placed there.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    void ApplyMotionSettings();  // damping, factors, gravity, the sweep on the live body
    Vector3 FilterLinear(Vector3 v) const;
    Vector3 FilterAngular(Vector3 w) const;

    float mass_ = 1;
    float bodyMass() const { return std::max(mass_, 1e-7f); }  // what the simulation can divide by
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation_ = RigidbodyInterpolation::None;
    CollisionDetectionMode collisionDetectionMode_ = CollisionDetectionMode::Discrete;
    Transform::DrawnPose drawn_;  // lent to the transform while interpolating in a world
    Vector3 velocity_;            // kept while the body is not in a world
    Vector3 angularVelocity_;

    // Physics world bookkeeping (valid while registered).
    PhysicsWorld* world_ = nullptr;
    Transform* tf_ = nullptr;
    std::unique_ptr<btRigidBody> body_;
    std::unique_ptr<btCompoundShape> compound_;  // when the shape is not a single child as is
    std::vector<Collider*> solids_;              // children of the body's shape, in index order
    std::vector<Collider*> proxies_;             // triggers and concave meshes that follow it
    Vector3 com_;  // centre of mass in the object's rotation frame (world scale)
    Vector3 scale_{1, 1, 1};
    int depth_ = 0;           // in the transform hierarchy; parents are written back first
    int registryIndex_ = -1;  // in the world's body list
    int moverSlot_ = -1;      // stable while registered; indexes the world's moved flags
    bool inWorld_ = false;
    bool dirty_ = false;      // shape, mass or kind must be rebuilt
    bool poseDirty_ = false;  // transform changed by code
    bool hasMoveTarget_ = false;
    Vector3 movePosition_;
    Quaternion moveRotation_;
    Vector3 preStepVelocity_;
};

}  // namespace engine
