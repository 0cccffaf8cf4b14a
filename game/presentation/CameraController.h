// The camera rig's controller (the scene's main camera is a child of the rig, at local zero at
// rest). In play it keeps the rig at the offset from the player it had at start, or closes the
// gap at a limited speed; once the finished ship has settled it stops following and glides to
// a point behind the ship, where it stays when the player is aboard. It also offers a camera
// shake and a timed move of the rig.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/Singleton.h"
#include "toolkit/Types.h"

namespace engine {
class Transform;
}
class Ship;

class CameraController : public Singleton<CameraController> {
public:
    engine::Ref<engine::Transform> followTf;  // the player; cleared by the end sequence
    bool isSmooth = false;                    // approach the follow position at smoothSpeed
    float smoothSpeed = 5;                    // world units per second
    float shakeDuration = 0.5f;
    float shakeMagnitude = 0.1f;
    float zoomDuration = 1;  // seconds per zoomMagnitude units of a timed move
    float zoomMagnitude = 10;
    Vector3 offset;       // rig minus followed position, measured at start
    Vector3 deltaOffset;  // follow position of the last frame
    bool playerOnboard = false;

    static inline bool IsZoom = false;  // a timed move is running

    void Start() override;
    void LateUpdate() override;  // the follow pass, after every update of the frame

    void EndCameraMovement(Ship* ship);
    void Shake();
    void Shake(float duration, float magnitude);
    void Zoom(Vector3 pos);
    void Zoom(Vector3 pos, float duration);

    static void Register();  // its fields, for content

private:
    engine::Routine EndMovement(engine::Ref<Ship> ship);
    engine::Routine ShakeRoutine(float duration, float magnitude);
    engine::Routine ZoomRoutine(Vector3 pos, float duration);
};
