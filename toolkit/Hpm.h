// Hpm: projectile motion under the physics world's gravity (its y component, g < 0): points
// of a throw, its apex and launch angle, and the launch velocity that reaches a target either
// over a given apex height or at a given elevation. Unreachable targets give NaN components.
#pragma once

#include <vector>

#include "toolkit/Types.h"

struct Hpm {
    static float g();  // the y component of the physics gravity

    static Vector3 Pnt(Vector3 a, Vector3 v0, float time);  // position after time seconds
    static std::vector<Vector3> Pnts(Vector3 a, Vector3 v0, float time, int n);  // a and n points up to time
    static float V0H(Vector3 v0);    // apex height above the start
    static float V0Ang(Vector3 v0);  // elevation in degrees, negative when thrown downwards

    // From a, rising h above a and coming down at b; time is the flight time, ang the elevation.
    static Vector3 H(Vector3 a, Vector3 b, float h, float& time, float& ang);
    static Vector3 H(Vector3 a, Vector3 b, float h);
    // From a at an elevation of ang degrees, landing at b; time is the flight time, h the apex.
    static Vector3 Ang(Vector3 a, Vector3 b, float ang, float& time, float& h);
    static Vector3 Ang(Vector3 a, Vector3 b, float ang);
};
