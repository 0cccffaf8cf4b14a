/*
 * Does arithmetic on angles by first unwrapping one of them onto the number line beside the other,
 * then handing plain numbers to the M helpers. Without cw the offset comes from Dis and follows
 * the shorter arc; with cw it comes from Rep, which lays b out within one turn from a. Results may
 * therefore lie outside 0 to 360.
 */
#include "toolkit/Ang.h"

#include "toolkit/M.h"

namespace {

float Turn(bool cw) { return cw ? 360.0f : -360.0f; }

}  // namespace

float Ang::Dis(float a, float b) {
    float r = M::Rep(b - a, 360);
    // From 350 to 10 the wrapped difference is 20; from 10 to 350 it is 340, which becomes -20.
    return r > 180 ? r - 360 : r;
}

float Ang::Lerp(float a, float b, float t) { return a + Dis(a, b) * M::Clamp01(t); }

float Ang::Move(float a, float b, float d) {
    float delta = Dis(a, b);
    if (-d < delta && delta < d) return b;
    return M::Move(a, a + delta, d);
}

float Ang::Rep(float f, float a, bool cw) { return M::Rep(f, a, a + Turn(cw)); }

bool Ang::IsNear(float a, float b, bool cw) { return M::Abs(a - M::Rep(b, a, a + Turn(cw))) < 180; }

// Compared as unsigned distances: a signed difference would call any f "between" that lies
// behind a or b.
bool Ang::IsBet(float f, float a, float b) {
    float span = M::Abs(Dis(a, b));
    return M::Abs(Dis(f, a)) < span && M::Abs(Dis(f, b)) < span;
}

bool Ang::IsBet(float f, float a, float b, bool cw) {
    float fr = Rep(f, a, cw), br = Rep(b, a, cw);
    // If the arc in direction cw is the long one, the answer is negated, so the shorter arc is
    // tested again.
    return IsNear(a, b, cw) == M::IsBet(fr, a, br);
}

float Ang::Clamp(float f, float a, float b) {
    float lo, hi, fr;
    // Starts from whichever end makes the arc to the other less than half a turn, so that lo stays
    // below hi. Clamp(20, 350, 10) works in 350 to 370 and returns 370.
    if (IsNear(a, b, true)) {
        lo = a;
        hi = M::Rep(b, a, a + 360);
        fr = M::Rep(f, a, a + 360);
    } else {
        lo = b;
        hi = M::Rep(a, b, b + 360);
        fr = M::Rep(f, b, b + 360);
    }
    return M::Clamp(fr, lo, hi);
}

float Ang::Lerp(float a, float b, float t, bool cw) { return M::Lerp(a, Rep(b, a, cw), t); }

float Ang::Move(float a, float b, float d, bool cw) { return M::Move(a, Rep(b, a, cw), d); }

float Ang::LookForward(Vector3 a, Vector3 b, bool isYaw) {
    return YawOrReal(M::Atan2(b.y - a.y, b.x - a.x), isYaw);
}

float Ang::LookDown(Vector3 a, Vector3 b, bool isYaw) {
    return YawOrReal(M::Atan2(b.z - a.z, b.x - a.x), isYaw);
}

float Ang::YawOrReal(float ang, bool isYaw) {
    // Yaw starts at the second axis and runs the other way: 0 becomes 450 and wraps to 90, while
    // 90 becomes 360, a full turn. Taking at most 360 from 540 keeps the value positive.
    if (isYaw) ang = 540 - M::Rep(ang + 90, 0, 360);
    return M::Rep(ang, 0, 360);
}

Vector3 Ang::V3(float r, float ang) { return {r * M::Cos(ang), 0, r * M::Sin(ang)}; }
