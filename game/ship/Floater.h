// On the ship's root, beside its rigid body: keeps the launched ship afloat every physics step
// (a lift at one point that fades out above the surface, damped by the vertical speed, and a
// damper on fast spins), stops it when it has settled, and sails it off along +X a moment
// after the character is aboard.
#pragma once

#include "engine/core/Routine.h"
#include "game/base/MB.h"
#include "game/ship/FloatState.h"
#include "toolkit/Types.h"

namespace engine {
class Rigidbody;
}

class Floater : public MB {
public:
    float waterLevel = 0;             // world height of the water surface
    float floatHeight = 1;            // action point height above the surface where the lift ends
    Vector3 buoyancyCentreOffset;     // where the lift acts, in the ship's axes
    float angularVelocityDamper = 1;  // factor on a fast spin, each physics step
    float bounceDamp = 0;             // how much vertical speed reduces the lift

    void Start() override;
    void FixedUpdate() override;

    void EnterFloatState();  // afloat: buoyancy on, sailing off
    void MoveShipToRight();  // one sailing step

    FloatState floatState() const { return floatState_; }
    float speed() const { return speed_; }
    // 1 with the action point at the surface, 0 at floatHeight above it, 2 at floatHeight below.
    float ForceFactor(float actionPointY) const;
    // The lift the buoyancy adds for an action point at this height and vertical speed (zero
    // from floatHeight above the surface up).
    Vector3 Uplift(float actionPointY, float verticalSpeed) const;

    static void Register();  // its fields, for content

    static constexpr float kFastSpin = 0.08f;  // squared angular speed above which the damper acts
    static constexpr float kSailAcceleration = 5;     // units per second, each second
    static constexpr float kTopSailSpeed = 10;        // units per second
    static constexpr float kSailDelaySeconds = 0.8f;  // from the jump aboard to casting off

private:
    engine::Routine SailAfterBoarding();

    engine::Rigidbody* rb_ = nullptr;
    FloatState floatState_ = FloatState::OnLand;
    float speed_ = 0;
};
