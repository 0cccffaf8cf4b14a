// A roller of the launch site: keeps to the ground below it, spins once the ship is finished
// and stops colliding when the ship reaches the water.
#pragma once

#include "game/base/MB.h"

class Dunz : public MB {
public:
    static constexpr float kRayLength = 10;
    static constexpr float kHeightAboveGround = 0.5f;
    static constexpr float kSettledDistance = 1e-5f;  // closer to the ground's height: stays

    float rollSpeed = 1;  // degrees a frame once rolling

    void Start() override;
    void Update() override;

    bool startedRolling() const { return startedRolling_; }

    static void Register();  // its fields, for content

private:
    bool startedRolling_ = false;
};
