// At the launch site: when the ship is finished it tips the cradle forward about a point ahead
// of it and pushes the ship down the slope until it touches the water, then tips the cradle
// back and takes its colliders away. A sideways launch that slides the cradle along +X is
// available in its place.
#pragma once

#include "engine/core/Routine.h"
#include "game/base/GameEvent.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

namespace engine {
class Transform;
}
class Ship;

class ShipToWater : public MB {
public:
    static constexpr float kLiftAngle = 20;        // degrees the cradle tips
    static constexpr float kAngularSpeed = 10;     // degrees per second
    static constexpr float kPivotDistance = 2.5f;  // from the cradle's origin, along its forward

    engine::Transform* shipHolder = nullptr;  // the cradle; its direct children carry its colliders

    void Start() override;

    void MoveShipToWater(Ship* ship);  // the tipping launch
    void RollShipToWater(Ship* ship);  // the sideways launch

    bool enteredWater() const { return enteredWater_; }

    static void Register();  // its fields, for content

private:
    engine::Routine Tip(engine::Ref<Ship> ship);
    engine::Routine Roll(engine::Ref<Ship> ship);
    void PlaceCradle(float angle);

    GameEvent<Ship*>::Handle launchHandle_ = 0;
    bool enteredWater_ = false;
    Vector3 pivot_;
    Quaternion restRotation_;
};
