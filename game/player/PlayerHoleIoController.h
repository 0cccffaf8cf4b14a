// Drag steering of the character like a floating joystick: the press point is the anchor, the
// character walks at full speed in the screen direction from the anchor to the finger, and the
// anchor trails the finger at most `radius` pixels behind. It keeps the character on the
// island's ground, and once the ship is finished it takes control away: a short drift towards
// the ship, a wait, then the walk to the seat, the jump aboard and the turn to sail. Without a
// finger on the screen, the arrow keys, WASD and a gamepad's left stick steer the same way
// (the screen's up walks away from the camera).
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"

namespace engine {
class Animator;
}
class Ship;

class PlayerHoleIoController : public MB {
public:
    float speed = 10;    // world units per second; the tuning's walking speed at start and on every
                         // recalculation
    float radius = 100;  // most pixels between the anchor and the finger
    static constexpr const char* kJumpSound = "Audio/Jump";  // the take-off towards the ship

    float JumpDistance = 10;  // distance to the seat at which the approach ends and the jump begins
    float jumpTime = 1;       // seconds in the air
    float jumpHeight = 10;    // height added at the middle of the jump

    void Awake() override;
    void Start() override;
    void Update() override;

    // Snaps the character onto the ground below it; a miss leaves it where it is.
    void FollowGround();
    // Hub listeners: the ship is complete / the ship has settled on the water.
    void OnBuildFinished(Ship* ship);
    void GoToShipAndBoard(Ship* ship);

    // The drag under way in this frame, for the joystick drawn under the finger.
    bool Dragging() const { return dragging; }
    Vector3 Anchor() const { return mp; }  // pixels from the bottom-left corner
    // Keys and the stick as one screen direction: length 0 (none) to 1 (full speed).
    static Vector2 KeyDirection();

    static void Register();  // its fields, for content

    static constexpr float kSamePointer =
        0.00001f;  // pixels: an anchor this close to the finger is on it
    static constexpr float kFallSpeed =
        0.2f;  // taken off the vertical speed of every steering step
    static constexpr float kGroundRayLift = 0.1f;  // the ground ray starts this far above the feet
    static constexpr float kGroundRayLength = 10;  // and finds ground at most this far below
    static constexpr float kDriftSeconds = 1;      // the walk towards the finished ship
    static constexpr float kDriftSpeedShare = 0.5f;  // at this share of the walking speed
    static constexpr float kTurnRate = 5;            // turning eases by clamp01(frame time x this)
    static constexpr float kSailTurnSeconds = 1;     // turning to face the way the ship sails
    static constexpr float kKeySteerDeadZone =
        0.05f;  // a key direction shorter than this stands still

private:
    engine::Routine DriftToShipCor(engine::Ref<Ship> ship);
    engine::Routine BoardCor(engine::Ref<Ship> ship);
    void SetWalking(bool on);
    void TurnTowards(Vector3 direction);  // one frame of the eased turn on the horizontal plane
    static Vector3 SeatPosition(const Ship& ship);

    // One steering step in a screen direction (pixels, any length): turn to it, walk at speed.
    void SteerTowards(Vector3 from, Vector3 to, float share);
    void Stop();

    bool controllable = true;
    bool dragging = false;
    bool keySteering = false;  // the keys or the stick moved the character in the last frame
    engine::Ref<engine::Animator> anim;
};
