// Drags its body along with the finger: the pointer's movement since the last frame, screen x
// to world x and screen y to world z, moves the body on the ground plane. The body floats
// (no gravity, height and rotation frozen) and stops when the finger lifts.
#pragma once

#include "game/base/MB.h"

class PlayerBlocksBusterController : public MB {
public:
    static void Register();  // its fields, for content

    float speed = 10;        // not read
    float posScl = 0.02f;    // world units per pixel of pointer movement
    bool isPlaying = false;  // act even when the game is not in play
    float dis = 0;           // not read
    Vector3 pos;             // where the body was last moved to

    void Start() override;
    void Update() override;

private:
    // The fixed time of the step after which the last move was asked for: until a step has
    // carried it out, the body still stands where it was, and the next drag adds to the move.
    double movedAtStep_ = -1;
};
