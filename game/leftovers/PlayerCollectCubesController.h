// Steers its body towards the point a drag describes: the drag from where the finger went
// down, scaled, taken from where the body stood then. The body turns to face the point and
// slows down as it nears it; within a tenth of a unit it is put on the point and stopped.
#pragma once

#include "game/base/MB.h"

class PlayerCollectCubesController : public MB {
public:
    static void Register();  // its fields, for content

    float speed = 10;        // top speed, world units per second
    float posScl = 0.02f;    // world units per pixel of drag
    float disTh = 10;        // distance at which the full speed is reached
    bool isPlaying = false;  // act even when the game is not in play
    float dis = 0;           // distance to the target, from the last frame
    Vector3 staPos;          // the body's position when the drag began
    Vector3 pos;             // the target point

    static constexpr float kArriveDistance = 0.1f;  // closer than this the body is on the target

    void Start() override;
    void Update() override;
};
