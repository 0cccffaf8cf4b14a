// Crv: curves through points. Quadratic and cubic Bezier points, uniform Catmull-Rom points,
// segments and whole splines (open or closed), polyline length and resampling at equal steps.
#pragma once

#include <span>
#include <vector>

#include "toolkit/Types.h"

struct Crv {
    // Bezier points at t, clamped to [0, 1].
    static Vector3 QuadraticCurve(Vector3 a, Vector3 b, Vector3 c, float t);
    static Vector3 CubicCurve(Vector3 a, Vector3 b, Vector3 c, Vector3 d, float t);

    // The point between p1 (t = 0) and p2 (t = 1); p0 and p3 only shape the curve.
    static Vector3 GetCatmullRomPosition(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t);
    // One segment: p1 when isStaIn, the smt - 1 inner points, p2 when isEndIn.
    static std::vector<Vector3> CatmullRomSpline(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3,
                                                 int smt, bool isStaIn, bool isEndIn);
    // Open: from the second point to the last but one (empty below four points). Closed: from
    // just after point 0 through every point back to point 0. Resampled at spc when spc > 0.01.
    static std::vector<Vector3> CatmullRomSpline(std::span<const Vector3> pnts, int smt, float spc,
                                                 bool isLoop);

    static float PntsDis(std::span<const Vector3> pnts);  // polyline length
    // The first point, then points exactly dis apart measured straight from the last one
    // emitted towards each input point in turn (corners are cut), then the last input point.
    static std::vector<Vector3> PntsSameDisBetPnts(std::span<const Vector3> pnts, float dis);
};
