// Hpm: projectile motion under the physics world's gravity (its y component, g < 0): points
// of a throw, its apex and launch angle, and the launch velocity that reaches a target either
// over a given apex height or at a given elevation. Unreachable targets give NaN throughout.
#pragma once

#include <vector>

#include "toolkit/Types.h"

struct Hpm {
    static float g();  // the y component of the physics gravity

    static Vector3 Pnt(Vector3 a, Vector3 v0, float time);  // position after time seconds
    static std::vector<Vector3> Pnts(Vector3 a, Vector3 v0, float time,
                                     int n);  // a and n points up to time
    static float V0H(Vector3 v0);             // apex height above the start
    static float V0Ang(Vector3 v0);  // elevation in degrees, negative when thrown downwards

    // From a, rising h above a and coming down at b; time is the flight time, ang the elevation.
    // NaN in every output when no such throw exists (b above the apex, h < 0, no flight time).
    static Vector3 H(Vector3 a, Vector3 b, float h, float& time, float& ang);
    static Vector3 H(Vector3 a, Vector3 b, float h);
    // From a at an elevation of ang degrees, reaching b; time is when the throw is at b (rising
    // or falling), h its apex height above a as V0H gives it. NaN in every output when the angle
    // cannot reach b (too flat for a higher target, or b straight above or below a).
    static Vector3 Ang(Vector3 a, Vector3 b, float ang, float& time, float& h);
    static Vector3 Ang(Vector3 a, Vector3 b, float ang);
};
