// A simple wandering figure on a rigid body: it walks straight ahead while the game plays.
// Outside play it can be sent to a target point, where it stops, turns to face the camera's
// side (-z) and then removes this controller, leaving the figure standing.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"

namespace engine {
class Animator;
class Rigidbody;
class Transform;
}  // namespace engine

class BotRandomMoveController : public MB {
public:
    static void Register();  // its fields, for content

    static constexpr float kSpeed = 5;         // world units per second
    static constexpr float kArrived = 0.1f;    // world units from the target
    static constexpr float kTurnStep = 0.01f;  // blend added per frame of the final turn
    static constexpr float kRemoveAfter = 2;   // seconds from the turn's start to the removal

    bool moving = false;  // walk while the game plays (set at start)
    bool type = false;    // walk to target while it does not (cleared at start)
    engine::Ref<engine::Transform> target;
    engine::Ref<engine::Animator> anim;  // "State": 1 walking, 0 standing

    void Start() override;
    void Update() override;

    void Rotateto();     // starts the final turn
    void DestroySelf();  // removes this controller only

private:
    engine::Routine RotatetoCor();
    engine::Routine DestroySelfAfter(float seconds);
    void Walk(bool on);

    engine::Ref<engine::Rigidbody> rb;
};
