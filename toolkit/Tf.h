// Tf: a free-standing position / rotation (Euler degrees) / scale record with point and
// direction transforms; it is not attached to the scene.
#pragma once

#include "toolkit/Types.h"

struct Tf {
    static void Register();  // its fields, for content

    Vector3 t;           // position
    Vector3 r;           // rotation as Euler angles in degrees
    Vector3 s{1, 1, 1};  // scale

    Tf() = default;
    explicit Tf(Vector3 t_) : t(t_) {}
    Tf(Vector3 t_, Quaternion r_, Vector3 s_ = {1, 1, 1});  // r stored as its Euler angles
    Tf(Vector3 t_, Vector3 r_, Vector3 s_ = {1, 1, 1}) : t(t_), r(r_), s(s_) {}

    Quaternion q() const;  // the rotation made from r
    void Set(Vector3 t_, Vector3 r_, Vector3 s_);
    void Set(Vector3 t_, Quaternion r_, Vector3 s_);

    // pos taken from tf's local space to the outer space (translate * rotate * scale).
    static Vector3 Pnt(const Tf& tf, Vector3 pos);
    static Vector3 InvPnt(const Tf& tf, Vector3 pos);  // the inverse of Pnt
    static Vector3 Dir(Quaternion rot, Vector3 dir) { return rot * dir; }
    static Vector3 Dir(Vector3 euler, Vector3 dir);
    static Vector3 Rot(Quaternion rot, Vector3 pos) { return rot * pos; }  // about the origin
    static Vector3 Rot(Vector3 euler, Vector3 pos);
    // tf's position turned about pnt by ang degrees around axis.
    static Vector3 RotAround(const Tf& tf, Vector3 pnt, Vector3 axis, float ang);
    static Quaternion LookAt(Vector3 pos, Vector3 tar);
};
