#include "engine/math/Vector3.h"

#include <algorithm>

namespace engine {

Vector3 Vector3::normalized() const {
    float m = magnitude();
    return m > 1e-5f ? *this / m : zero();
}

float Vector3::Distance(Vector3 a, Vector3 b) { return (b - a).magnitude(); }

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }

Vector3 Vector3::LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float sq = d.sqrMagnitude();
    if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
    return current + d / std::sqrt(sq) * maxDelta;
}

float Vector3::Angle(Vector3 from, Vector3 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos returns NaN.
    float c = std::clamp(Dot(from, to) / denom, -1.0f, 1.0f);
    return std::acos(c) * kRad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float a = Angle(from, to);
    // Only the side the axis lies on counts, not its length. From right to forward the cross
    // product is (0, -1, 0), so about up the result is -90; from forward to right it is 90.
    return Dot(axis, Cross(from, to)) < 0 ? -a : a;
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength) {
    float sq = v.sqrMagnitude();
    if (sq > maxLength * maxLength) return v / std::sqrt(sq) * maxLength;
    return v;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal) {
    float sq = onNormal.sqrMagnitude();
    if (sq < 1e-15f) return zero();
    // Dividing by the squared length lets onNormal have any length, not just 1.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal) {
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 inDirection, Vector3 inNormal) {
    // Needs a unit normal to keep the length: (1, -1, 0) against up has a dot of -1 and becomes
    // (1, 1, 0).
    return inDirection - 2.0f * Dot(inNormal, inDirection) * inNormal;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) { return SlerpUnclamped(a, b, Clamp01(t)); }

// Interpolates direction along the great circle and length linearly.
Vector3 Vector3::SlerpUnclamped(Vector3 a, Vector3 b, float t) {
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return LerpUnclamped(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    float c = std::clamp(Dot(na, nb), -1.0f, 1.0f);
    float theta = std::acos(c);
    float len = la + (lb - la) * t;
    // Almost parallel directions have a cross product too small to give a reliable axis, and a
    // straight blend is as good at this angle.
    if (theta < 1e-5f) return LerpUnclamped(na, nb, t).normalized() * len;
    Vector3 axis = Cross(na, nb);
    if (axis.sqrMagnitude() < 1e-12f) {  // opposite: turn about any perpendicular
        axis = Cross(na, std::fabs(na.x) < 0.9f ? right() : up());
    }
    // Unit vector at 90 degrees to na, on the side of nb. na and perp span the plane of the turn,
    // so the cosine and sine below trace the arc from na at angle 0 to nb at theta.
    Vector3 perp = Cross(axis.normalized(), na);
    float ang = theta * t;
    return (na * std::cos(ang) + perp * std::sin(ang)) * len;
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta,
                               float maxMagnitudeDelta) {
    float lc = current.magnitude(), lt = target.magnitude();
    // maxMagnitudeDelta must be 0 or more, as std::clamp requires its lower bound not to exceed
    // its upper one.
    float newLen = lc + std::clamp(lt - lc, -maxMagnitudeDelta, maxMagnitudeDelta);
    if (lc < 1e-6f || lt < 1e-6f) return MoveTowards(current, target, maxMagnitudeDelta);
    Vector3 nc = current / lc, nt = target / lt;
    float theta = std::acos(std::clamp(Dot(nc, nt), -1.0f, 1.0f));
    // Already aligned: only the length changes, and the division by theta is avoided.
    if (theta < 1e-6f) return nt * newLen;
    // The cap at 1 stops the turn at the target. With 90 degrees between them and a limit of pi /
    // 6, t is 1/3, a turn of 30 degrees.
    float t = std::min(1.0f, maxRadiansDelta / theta);
    return SlerpUnclamped(nc, nt, t).normalized() * newLen;
}

// Any unit vector perpendicular to the unit vector n.
static Vector3 AnyPerpendicular(Vector3 n) {
    // Crossing with an axis nearly parallel to n would give almost zero, so up replaces right once
    // n leans strongly along x.
    return Vector3::Cross(n, std::fabs(n.x) < 0.9f ? Vector3::right() : Vector3::up()).normalized();
}

// A tangent (or binormal) along the normal has no perpendicular part left; it still comes out
// unit length and perpendicular, as the callers build bases from it.
void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent) {
    normal = normal.normalized();
    // The normal has to be unit length before this step, and it keeps its direction; the tangent
    // is the one that bends to fit.
    tangent = (tangent - Project(tangent, normal)).normalized();
    if (tangent == zero() && normal != zero()) tangent = AnyPerpendicular(normal);
}

void Vector3::OrthoNormalize(Vector3& normal, Vector3& tangent, Vector3& binormal) {
    OrthoNormalize(normal, tangent);
    // Removing both parts in one go works because normal and tangent are already perpendicular to
    // each other.
    binormal = (binormal - Project(binormal, normal) - Project(binormal, tangent)).normalized();
    if (binormal == zero() && normal != zero()) binormal = Cross(normal, tangent).normalized();
}

}  // namespace engine
