// Ang: angles in degrees on a circle and headings. `cw` picks the direction in which a turn is
// counted: true counts upwards (+360 a turn), false downwards.
#pragma once

#include "toolkit/Types.h"

struct Ang {
    // Shortest signed difference from a to b, in (-180, 180].
    static float Dis(float a, float b);
    static float Lerp(float a, float b, float t);  // along the shorter arc, t clamped
    static float Move(float a, float b, float d);  // along the shorter arc; b once within d
    // f wrapped into the turn that starts at a and runs in direction cw.
    static float Rep(float f, float a, bool cw);
    // Going from a to b in direction cw takes less than half a turn.
    static bool IsNear(float a, float b, bool cw);
    // f lies strictly inside the shorter arc between a and b.
    static bool IsBet(float f, float a, float b);
    static bool IsBet(float f, float a, float b, bool cw);
    static float Clamp(float f, float a, float b);
    static float Lerp(float a, float b, float t, bool cw);
    static float Move(float a, float b, float d, bool cw);
    // Heading from a to b in the x/y plane (screen drags): with isYaw, 0 faces up (+y), 90
    // faces +x; without it, the mathematical angle. Both in [0, 360].
    static float LookForward(Vector3 a, Vector3 b, bool isYaw = true);
    // The same in the x/z plane (the ground): with isYaw, 0 faces +z, 90 faces +x.
    static float LookDown(Vector3 a, Vector3 b, bool isYaw = true);
    static float YawOrReal(float ang, bool isYaw);
    // The ground point at radius r and mathematical angle ang: (r cos ang, 0, r sin ang).
    static Vector3 V3(float r, float ang);
};
