#include "game/ship/Floater.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/EventManager.h"
#include "toolkit/M.h"

void Floater::Start() {
    rb_ = rb();
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnShipEnterWater.AddListener(this, [this] { EnterFloatState(); });
    hub->OnShipStabilizedOnWater.AddListener(this, [this](Ship*) {
        if (rb_) rb_->setVelocity(Vector3::zero());
    });
    hub->OnPlayerBoardShip.AddListener(this, [this] { StartRoutine(SailAfterBoarding()); });
}

float Floater::ForceFactor(float actionPointY) const {
    return 1 - (actionPointY - waterLevel) / floatHeight;
}

Vector3 Floater::Uplift(float actionPointY, float verticalSpeed) const {
    float forceFactor = ForceFactor(actionPointY);
    if (forceFactor <= 0) return Vector3::zero();
    // Gravity is negated to point up. Rising weakens the lift and sinking strengthens it, which
    // calms bobbing: factor 1, speed 2 and bounceDamp 0.1 leave 0.8 of gravity.
    return -engine::Physics::gravity() * (forceFactor - verticalSpeed * bounceDamp);
}

void Floater::FixedUpdate() {
    if (floatState_ == FloatState::OnLand || !rb_) return;
    Vector3 actionPoint = rb_->position() + rb_->rotation() * buoyancyCentreOffset;
    if (ForceFactor(actionPoint.y) > 0)
        rb_->AddForceAtPosition(Uplift(actionPoint.y, rb_->velocity().y), actionPoint,
                                engine::ForceMode::Force);
    Vector3 w = rb_->angularVelocity();
    if (w.sqrMagnitude() > kFastSpin) rb_->setAngularVelocity(w * angularVelocityDamper);
    if (floatState_ == FloatState::PlayerOnBoard) MoveShipToRight();
}

void Floater::EnterFloatState() { floatState_ = FloatState::OnWater; }

void Floater::MoveShipToRight() {
    if (!rb_) return;
    float dt = engine::Time::deltaTime();
    rb_->setPosition(rb_->position() + Vector3::right() * speed_ * dt);
    speed_ = M::Clamp(speed_ + dt * kSailAcceleration, 0.0f, kTopSailSpeed);
}

engine::Routine Floater::SailAfterBoarding() {
    co_await engine::Seconds{kSailDelaySeconds};
    floatState_ = FloatState::PlayerOnBoard;
}

void Floater::Register() {
    engine::TypeRegistry::Register<Floater>("Floater")
        .Field("waterLevel", &Floater::waterLevel)
        .Field("floatHeight", &Floater::floatHeight)
        .Field("buoyancyCentreOffset", &Floater::buoyancyCentreOffset)
        .Field("angularVelocityDamper", &Floater::angularVelocityDamper)
        .Field("bounceDamp", &Floater::bounceDamp);
}
