#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// Below these speeds (units and radians per second) for two seconds a body falls asleep.
constexpr float kSleepLinear = 0.3f;
constexpr float kSleepAngular = 0.3f;

// Our drag rule: each step scales the velocity by 1 / (1 + drag * dt). Bullet's damping d
// scales it by (1 - d)^dt, so the damping is chosen to give the same factor.
float DragToDamping(float drag, float dt) {
    // No drag means no damping; a zero dt must also stop here because it divides the exponent
    // below.
    if (drag <= 0 || dt <= 0) return 0;
    // With drag 1 and dt 0.02, perStep is 1 / 1.02, about 0.980. Raised to the power 50 that is
    // about 0.372, so the damping is about 0.628, and Bullet's 0.372^0.02 gives 0.980 again. The
    // result therefore holds only for the dt it was computed with.
    float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// A continuous body sweeps a step longer than this share of its thinnest half-size, with a
// sphere of this share of it (a little thinner than the body, so that the ground it lies on
// does not stop it).
constexpr float kSweepFromShare = 0.25f;
constexpr float kSweptSphereShare = 0.9f;

bool Has(RigidbodyConstraints c, RigidbodyConstraints flag) { return (int(c) & int(flag)) != 0; }

}  // namespace

Rigidbody::Rigidbody() = default;

// The world lists bodies by raw pointer, so a body still registered must leave before its memory
// goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(this);
}

// With no world yet the body stays unregistered; a PhysicsWorld created later adopts the bodies
// already enabled.
void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::instance()) w->AddBody(this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(this);
}

// Zeroes the frozen world axes. Applied to a vector of ones it gives Bullet's per-axis factor:
// with only Y frozen, (1, 0, 1).
Vector3 Rigidbody::FilterLinear(Vector3 v) const {
    if (Has(constraints_, RigidbodyConstraints::FreezePositionX)) v.x = 0;
    if (Has(constraints_, RigidbodyConstraints::FreezePositionY)) v.y = 0;
    if (Has(constraints_, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
    return v;
}

Vector3 Rigidbody::FilterAngular(Vector3 w) const {
    if (Has(constraints_, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
    if (Has(constraints_, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
    if (Has(constraints_, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
    return w;
}

void Rigidbody::ApplyMotionSettings() {
    if (!body_) return;
    float dt = Time::fixedDeltaTime();
    body_->setDamping(DragToDamping(drag_, dt), DragToDamping(angularDrag_, dt));
    body_->setLinearFactor(ToBt(FilterLinear(Vector3::one())));
    body_->setAngularFactor(ToBt(FilterAngular(Vector3::one())));
    body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    Vector3 g = useGravity_ && !isKinematic_ && world_ ? world_->gravity() : Vector3::zero();
    body_->setGravity(ToBt(g));
    body_->setSleepingThresholds(kSleepLinear, kSleepAngular);
    float sweepFrom = 0, sphere = 0;
    if (collisionDetectionMode_ == CollisionDetectionMode::Continuous && !isKinematic_) {
        btVector3 mn, mx;
        body_->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
        const btVector3 half = (mx - mn) * 0.5f;
        const float thinnest = half[half.minAxis()];
        sweepFrom = thinnest * kSweepFromShare;
        sphere = thinnest * kSweptSphereShare;
    }
    body_->setCcdMotionThreshold(sweepFrom);
    body_->setCcdSweptSphereRadius(sphere);
}

bool Rigidbody::CheckFields(FieldProblem& problem) const {
    // A NaN mass fails this comparison too and is reported like zero or a negative one.
    if (mass_ > 0) return true;
    problem = {"mass", "expected a mass above 0, got " + nlohmann::json(mass_).dump()};
    return false;
}

void Rigidbody::setMass(float m) {
    mass_ = m;
    // The new mass is already stored; only a dynamic body in the world has its Bullet mass changed
    // here.
    if (!body_ || isKinematic_ || !inWorld_) return;
    btVector3 inertia(0, 0, 0);
    body_->getCollisionShape()->calculateLocalInertia(bodyMass(), inertia);
    body_->setMassProps(bodyMass(), inertia);
    // setMassProps changes only the local inertia, so the world-space tensor has to be recomputed
    // from it.
    body_->updateInertiaTensor();
    ApplyMotionSettings();
}

void Rigidbody::setDrag(float d) {
    drag_ = std::max(d, 0.0f);
    ApplyMotionSettings();
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = std::max(d, 0.0f);
    ApplyMotionSettings();
}

void Rigidbody::setUseGravity(bool on) {
    if (useGravity_ == on) return;
    useGravity_ = on;
    ApplyMotionSettings();
    // A sleeping body is not simulated, so it would hang in place after gravity is switched on.
    if (body_) body_->activate(true);
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (world_) world_->BodyKindChanged(this);
}

void Rigidbody::setInterpolation(RigidbodyInterpolation i) {
    if (interpolation_ == i) return;
    interpolation_ = i;
    if (world_) world_->InterpolationChanged(this);
}

void Rigidbody::setCollisionDetectionMode(CollisionDetectionMode m) {
    if (collisionDetectionMode_ == m) return;
    collisionDetectionMode_ = m;
    ApplyMotionSettings();
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    // Bits outside FreezeAll are dropped, then the stored velocities are filtered so that a body
    // not yet simulated obeys the flags as well.
    constraints_ = c & RigidbodyConstraints::FreezeAll;
    velocity_ = FilterLinear(velocity_);
    angularVelocity_ = FilterAngular(angularVelocity_);
    if (!body_) return;
    ApplyMotionSettings();
    // The zero factors only block new forces and impulses; speed already present on a newly frozen
    // axis would carry on unless removed here.
    body_->setLinearVelocity(ToBt(FilterLinear(FromBt(body_->getLinearVelocity()))));
    body_->setAngularVelocity(ToBt(FilterAngular(FromBt(body_->getAngularVelocity()))));
}

Vector3 Rigidbody::velocity() const {
    return body_ ? FromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(Vector3 v) {
    v = FilterLinear(v);
    if (!body_) {
        velocity_ = v;
        return;
    }
    if (isKinematic_) return;  // a kinematic body's velocity comes from its moves
    // Setting zero on a body already at rest must not wake it, or code doing so every step would
    // keep it from ever falling asleep.
    if (v.sqrMagnitude() > 0 || !body_->getLinearVelocity().fuzzyZero()) body_->activate(true);
    body_->setLinearVelocity(ToBt(v));
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? FromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(Vector3 w) {
    w = FilterAngular(w);
    if (!body_) {
        angularVelocity_ = w;
        return;
    }
    if (isKinematic_) return;
    if (w.sqrMagnitude() > 0 || !body_->getAngularVelocity().fuzzyZero()) body_->activate(true);
    body_->setAngularVelocity(ToBt(w));
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
        case ForceMode::Acceleration:
            if (!body_) return;  // nothing simulates it
            body_->applyCentralForce(ToBt(mode == ForceMode::Force ? force : force * bodyMass()));
            break;
        case ForceMode::Impulse:
            setVelocity(velocity() + force / bodyMass());
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + force);
            break;
    }
    if (body_) body_->activate(true);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    if (isKinematic_) return;
    if (!body_) {
        if (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange) AddForce(force, mode);
        return;
    }
    btVector3 rel = ToBt(position - worldCenterOfMass());
    switch (mode) {
        case ForceMode::Force:
            body_->applyForce(ToBt(force), rel);
            break;
        case ForceMode::Acceleration:
            body_->applyForce(ToBt(force * bodyMass()), rel);
            break;
        case ForceMode::Impulse:
            body_->applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            body_->applyImpulse(ToBt(force * bodyMass()), rel);
            break;
    }
    body_->activate(true);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    if (isKinematic_ || !body_) return;
    switch (mode) {
        case ForceMode::Force:
            body_->applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            body_->applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            setAngularVelocity(angularVelocity() + torque * Time::fixedDeltaTime());
            break;
        case ForceMode::VelocityChange:
            setAngularVelocity(angularVelocity() + torque);
            break;
    }
    body_->activate(true);
}

// The transform is kept equal to the body after every step, so it is the body's placement.
Vector3 Rigidbody::position() const { return transform()->position(); }
void Rigidbody::setPosition(Vector3 p) { transform()->setPosition(p); }
Quaternion Rigidbody::rotation() const { return transform()->rotation(); }
void Rigidbody::setRotation(Quaternion q) { transform()->setRotation(q); }
// Turns com_ with the body: at position (5, 0, 0), a half turn about Y puts a com_ of (1, 0, 0) at
// (4, 0, 0).
Vector3 Rigidbody::worldCenterOfMass() const { return position() + rotation() * com_; }

void Rigidbody::MovePosition(Vector3 p) {
    if (!world_) {
        transform()->setPosition(p);
        return;
    }
    // One flag covers both halves of the target, so the first call fills the other half with the
    // current pose. A later MoveRotation then keeps this position, and the reverse.
    if (!hasMoveTarget_) moveRotation_ = rotation();
    movePosition_ = p;
    hasMoveTarget_ = true;
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (!world_) {
        transform()->setRotation(q);
        return;
    }
    if (!hasMoveTarget_) movePosition_ = position();
    moveRotation_ = q;
    hasMoveTarget_ = true;
}

void Rigidbody::Sleep() {
    if (!body_ || isKinematic_) return;
    // Speed left in place would resume when the body is next woken.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    // The forcing call takes hold even in states where Bullet's plain setter is ignored.
    body_->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (body_) body_->activate(true);
}

// False for a kinematic body and for one without a Bullet body.
bool Rigidbody::IsSleeping() const { return body_ && !isKinematic_ && !body_->isActive(); }

void Rigidbody::Register() {
    TypeRegistry::RegisterEnum<RigidbodyInterpolation>(
        "RigidbodyInterpolation", {{"None", RigidbodyInterpolation::None},
                                   {"Interpolate", RigidbodyInterpolation::Interpolate}});
    TypeRegistry::RegisterEnum<CollisionDetectionMode>(
        "CollisionDetectionMode", {{"Discrete", CollisionDetectionMode::Discrete},
                                   {"Continuous", CollisionDetectionMode::Continuous}});
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .Property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        // Freeze flags as one number, as the game writes them: 14 position, 112 rotation, 126 all.
        .Property(
            "constraints", [](const Rigidbody& r) { return int(r.constraints()); },
            [](Rigidbody& r, int c) { r.setConstraints(RigidbodyConstraints(c & 126)); })
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity)
        .Property("interpolation", &Rigidbody::interpolation, &Rigidbody::setInterpolation)
        .Property("collisionDetectionMode", &Rigidbody::collisionDetectionMode,
                  &Rigidbody::setCollisionDetectionMode);
}

}  // namespace engine
