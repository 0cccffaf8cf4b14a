// Q: rotation helpers over Quaternion. Euler angles are degrees applied about z, then x, then y;
// a positive turn about the up axis swings forward (+z) towards right (+x).
#pragma once

#include "toolkit/Types.h"

struct Q {
    static constexpr Quaternion O{0, 0, 0, 1};  // identity

    static Quaternion Euler(Vector3 euler) { return Quaternion::Euler(euler); }
    static Quaternion Euler(float x, float y, float z) { return Quaternion::Euler(x, y, z); }
    static Quaternion AngAxis(float angle, Vector3 axis) {
        return Quaternion::AngleAxis(angle, axis);
    }
    static Quaternion FromToRot(Vector3 fromDir, Vector3 toDir) {
        return Quaternion::FromToRotation(fromDir, toDir);
    }
    // Forward along fwd, up as close to up as possible; the identity for a zero fwd.
    static Quaternion LookRot(Vector3 fwd) { return Quaternion::LookRotation(fwd); }
    static Quaternion LookRot(Vector3 fwd, Vector3 up) { return Quaternion::LookRotation(fwd, up); }
    static Quaternion Inv(Quaternion rot) { return Quaternion::Inverse(rot); }
    static float Dot(Quaternion a, Quaternion b) { return Quaternion::Dot(a, b); }
    static float Ang(Quaternion a, Quaternion b);  // degrees; 0 when |Dot| > 0.999999
    static Quaternion Nor(Quaternion q) { return Quaternion::Normalize(q); }
    static Quaternion Lerp(Quaternion a, Quaternion b, float t) {
        return Quaternion::Lerp(a, b, t);
    }
    static Quaternion UnLerp(Quaternion a, Quaternion b, float t) {
        return Quaternion::LerpUnclamped(a, b, t);
    }
    static Quaternion Slerp(Quaternion a, Quaternion b, float t) {
        return Quaternion::Slerp(a, b, t);
    }
    static Quaternion UnSlerp(Quaternion a, Quaternion b, float t) {
        return Quaternion::SlerpUnclamped(a, b, t);
    }
    static Quaternion Rot(Quaternion a, Quaternion b, float d) {  // at most d degrees towards b
        return Quaternion::RotateTowards(a, b, d);
    }
};
