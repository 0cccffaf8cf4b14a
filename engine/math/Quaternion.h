// A rotation as a unit quaternion (x, y, z, w). Euler angles are degrees applied about z,
// then x, then y; a positive turn about +y swings +z towards +x.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    static Quaternion Euler(float xDeg, float yDeg, float zDeg);
    static Quaternion Euler(Vector3 euler) { return Euler(euler.x, euler.y, euler.z); }
    static Quaternion AngleAxis(float angleDeg, Vector3 axis);  // identity for a zero axis
    static Quaternion LookRotation(Vector3 forward,
                                   Vector3 up = Vector3::up());  // identity for zero
    static Quaternion FromToRotation(Vector3 from, Vector3 to);
    static Quaternion Inverse(Quaternion q) { return {-q.x, -q.y, -q.z, q.w}; }  // of a unit q
    static float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static float Angle(Quaternion a, Quaternion b);  // degrees between two rotations
    static Quaternion Normalize(Quaternion q);
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);  // normalised, t clamped
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);  // t clamped
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta);

    Vector3 eulerAngles() const;  // each angle in [0, 360)
    Quaternion normalized() const { return Normalize(*this); }
    void ToAngleAxis(float& angleDeg, Vector3& axis) const;

    friend Quaternion operator*(Quaternion a, Quaternion b) {  // b first, then a
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
                a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x,
                a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    friend Vector3 operator*(Quaternion q, Vector3 v) {  // v rotated by q
        Vector3 u{q.x, q.y, q.z};
        Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    friend constexpr bool operator==(Quaternion a, Quaternion b) {  // exact compare
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
};

}  // namespace engine
