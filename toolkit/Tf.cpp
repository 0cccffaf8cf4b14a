#include "toolkit/Tf.h"

#include "engine/core/TypeRegistry.h"
#include "toolkit/Q.h"

Tf::Tf(Vector3 t_, Quaternion r_, Vector3 s_) : t(t_), r(r_.eulerAngles()), s(s_) {}

Quaternion Tf::q() const { return Q::Euler(r); }

void Tf::Set(Vector3 t_, Vector3 r_, Vector3 s_) {
    t = t_;
    r = r_;
    s = s_;
}

void Tf::Set(Vector3 t_, Quaternion r_, Vector3 s_) { Set(t_, r_.eulerAngles(), s_); }

Vector3 Tf::Pnt(const Tf& tf, Vector3 pos) {
    return Matrix4x4::TRS(tf.t, tf.q(), tf.s).MultiplyPoint3x4(pos);
}

// Needs a scale without zero components, since a flattened matrix has no inverse.
Vector3 Tf::InvPnt(const Tf& tf, Vector3 pos) {
    return Matrix4x4::TRS(tf.t, tf.q(), tf.s).inverse().MultiplyPoint3x4(pos);
}

Vector3 Tf::Dir(Vector3 euler, Vector3 dir) { return Q::Euler(euler) * dir; }

Vector3 Tf::Rot(Vector3 euler, Vector3 pos) { return Q::Euler(euler) * pos; }

// Turns the offset from pnt, then adds pnt back: (3,0,0) about (1,0,0) by 180 degrees around up
// gives (-1,0,0).
Vector3 Tf::RotAround(const Tf& tf, Vector3 pnt, Vector3 axis, float ang) {
    return pnt + Q::AngAxis(ang, axis) * (tf.t - pnt);
}

Quaternion Tf::LookAt(Vector3 pos, Vector3 tar) { return Q::LookRot(tar - pos); }

void Tf::Register() {
    engine::TypeRegistry::Register<Tf>("Tf")
        .Field("t", &Tf::t)
        .Field("r", &Tf::r)
        .Field("s", &Tf::s);
}
