// V3: named 3-vectors and the vector operations game code uses over Vector3 (component
// replacement, products, distances, interpolation, Bezier points, bounding boxes, moves).
#pragma once

#include <initializer_list>
#include <span>

#include "toolkit/M.h"
#include "toolkit/Types.h"

struct V3 {
    static constexpr Vector3 l{-1, 0, 0}, r{1, 0, 0}, d{0, -1, 0}, u{0, 1, 0}, b{0, 0, -1},
        f{0, 0, 1};
    static constexpr Vector3 O{0, 0, 0}, I{1, 1, 1};
    static constexpr Vector3 negInf{M::NegInf, M::NegInf, M::NegInf},
        posInf{M::PosInf, M::PosInf, M::PosInf};
    // One letter per component, x, y, z: n = -1, z = 0, p = +1.
    static constexpr Vector3 nnn{-1, -1, -1}, nnz{-1, -1, 0}, nnp{-1, -1, 1};
    static constexpr Vector3 nzn{-1, 0, -1}, nzz{-1, 0, 0}, nzp{-1, 0, 1};
    static constexpr Vector3 npn{-1, 1, -1}, npz{-1, 1, 0}, npp{-1, 1, 1};
    static constexpr Vector3 znn{0, -1, -1}, znz{0, -1, 0}, znp{0, -1, 1};
    static constexpr Vector3 zzn{0, 0, -1}, zzz{0, 0, 0}, zzp{0, 0, 1};
    static constexpr Vector3 zpn{0, 1, -1}, zpz{0, 1, 0}, zpp{0, 1, 1};
    static constexpr Vector3 pnn{1, -1, -1}, pnz{1, -1, 0}, pnp{1, -1, 1};
    static constexpr Vector3 pzn{1, 0, -1}, pzz{1, 0, 0}, pzp{1, 0, 1};
    static constexpr Vector3 ppn{1, 1, -1}, ppz{1, 1, 0}, ppp{1, 1, 1};

    // Copies of v with the named components replaced.
    static constexpr Vector3 X(Vector3 v, float x) { return {x, v.y, v.z}; }
    static constexpr Vector3 Y(Vector3 v, float y) { return {v.x, y, v.z}; }
    static constexpr Vector3 Z(Vector3 v, float z) { return {v.x, v.y, z}; }
    static constexpr Vector3 Xy(Vector3 v, float x, float y) { return {x, y, v.z}; }
    static constexpr Vector3 Xz(Vector3 v, float x, float z) { return {x, v.y, z}; }
    static constexpr Vector3 Yz(Vector3 v, float y, float z) { return {v.x, y, z}; }

    // Component-wise product and quotient (float rules: a zero divisor gives inf or NaN).
    static constexpr Vector3 Mul(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr Vector3 Div(Vector3 a, Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
    // Product of all vectors: zero for none (not one), the vector itself for one.
    static Vector3 Mul(std::span<const Vector3> arr);
    static Vector3 Mul(std::initializer_list<Vector3> arr) {
        return Mul(std::span<const Vector3>(arr.begin(), arr.size()));
    }

    static bool IsBet(Vector3 v, Vector3 a, Vector3 b) {  // bounds included, either order
        return M::IsBet(v.x, a.x, b.x) && M::IsBet(v.y, a.y, b.y) && M::IsBet(v.z, a.z, b.z);
    }
    static Vector3 Clamp(Vector3 v, Vector3 a, Vector3 b) {
        return {M::Clamp(v.x, a.x, b.x), M::Clamp(v.y, a.y, b.y), M::Clamp(v.z, a.z, b.z)};
    }
    static float Ang(Vector3 a, Vector3 b) { return Vector3::Angle(a, b); }  // 0..180
    static float SignAng(Vector3 a, Vector3 b, Vector3 axis) {
        return Vector3::SignedAngle(a, b, axis);
    }
    static Vector3 ClampMag(Vector3 v, float d) { return Vector3::ClampMagnitude(v, d); }
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) { return Vector3::Cross(a, b); }
    static constexpr float Dot(Vector3 lhs, Vector3 rhs) { return Vector3::Dot(lhs, rhs); }
    static float Dis(Vector3 a, Vector3 b) { return Vector3::Distance(a, b); }
    static float Mag(Vector3 v) { return v.magnitude(); }
    static Vector3 Nor(Vector3 v) {
        return v.normalized();
    }  // zero when the length is 1e-5 or less
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::Lerp(a, b, t); }
    static Vector3 UnLerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
    static Vector3 Slerp(Vector3 a, Vector3 b, float t) { return Vector3::Slerp(a, b, t); }
    static Vector3 UnSlerp(Vector3 a, Vector3 b, float t) {
        return Vector3::SlerpUnclamped(a, b, t);
    }
    // Point at t (clamped to [0, 1]) on the Bezier curve of the control points; zero when empty.
    static Vector3 DegLerp(float t, std::span<const Vector3> arr);
    static Vector3 DegLerp(float t, std::initializer_list<Vector3> arr) {
        return DegLerp(t, std::span<const Vector3>(arr.begin(), arr.size()));
    }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {M::Min(a.x, b.x), M::Min(a.y, b.y), M::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {M::Max(a.x, b.x), M::Max(a.y, b.y), M::Max(a.z, b.z)};
    }
    // Bounding box of the points; min and max are left untouched for an empty list.
    static void LisMinMax(std::span<const Vector3> lis, Vector3& min, Vector3& max);
    // a moved towards b by at most d: b itself once within d (or when a == b); a negative d backs
    // away.
    static Vector3 Move(Vector3 a, Vector3 b, float d) { return Vector3::MoveTowards(a, b, d); }
    static Vector3 Rot(Vector3 a, Vector3 b, float maxRadD, float maxMagD) {
        return Vector3::RotateTowards(a, b, maxRadD, maxMagD);
    }
    static void OrthoNor(Vector3& nor, Vector3& tangent) { Vector3::OrthoNormalize(nor, tangent); }
    static void OrthoNor(Vector3& nor, Vector3& tangent, Vector3& binor) {
        Vector3::OrthoNormalize(nor, tangent, binor);
    }
    static Vector3 Project(Vector3 v, Vector3 onNor) {
        return Vector3::Project(v, onNor);
    }  // zero for a zero onNor
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 plnNor) {
        return Vector3::ProjectOnPlane(v, plnNor);
    }
    static Vector3 Reflect(Vector3 inDir, Vector3 inNor) { return Vector3::Reflect(inDir, inNor); }
};
