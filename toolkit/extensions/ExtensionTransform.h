// The transform part of the scene-object family: local/world conversions, looking, turning
// and moving, and the five property families (Tp world position, Tlp local position, Tls
// local scale, Te world Euler angles, Tle local Euler angles), each with the same members:
// get, set, replace some components (X, Y, Z, Xy, Xz, Yz) or add to them (D, Dx ... Dyz).
#pragma once

#include "engine/math/Quaternion.h"
#include "toolkit/extensions/Subject.h"

namespace ext {

// ---- conversions between the object's space and the world -------------------------------

template <Subject S>
Vector3 TfPnt(const S& s, Vector3 p) {
    return TfOf(s)->TransformPoint(p);
}
template <Subject S>
Vector3 TfPnt(const S& s, float x, float y, float z) {
    return TfPnt(s, Vector3{x, y, z});
}
template <Subject S>
Vector3 TfInvPnt(const S& s, Vector3 p) {
    return TfOf(s)->InverseTransformPoint(p);
}
template <Subject S>
Vector3 TfInvPnt(const S& s, float x, float y, float z) {
    return TfInvPnt(s, Vector3{x, y, z});
}
template <Subject S>
Vector3 TfDir(const S& s, Vector3 d) {
    return TfOf(s)->TransformDirection(d);
}
template <Subject S>
Vector3 TfDir(const S& s, float x, float y, float z) {
    return TfDir(s, Vector3{x, y, z});
}
template <Subject S>
Vector3 TfInvDir(const S& s, Vector3 d) {
    return TfOf(s)->InverseTransformDirection(d);
}
template <Subject S>
Vector3 TfInvDir(const S& s, float x, float y, float z) {
    return TfInvDir(s, Vector3{x, y, z});
}
template <Subject S>
Vector3 TfVec(const S& s, Vector3 v) {
    return TfOf(s)->TransformVector(v);
}
template <Subject S>
Vector3 TfVec(const S& s, float x, float y, float z) {
    return TfVec(s, Vector3{x, y, z});
}
template <Subject S>
Vector3 TfInvVec(const S& s, Vector3 v) {
    return TfOf(s)->InverseTransformVector(v);
}
template <Subject S>
Vector3 TfInvVec(const S& s, float x, float y, float z) {
    return TfInvVec(s, Vector3{x, y, z});
}

// ---- looking, turning, moving -----------------------------------------------------------

template <Subject S>
void TfLookAt(const S& s, Vector3 pos, Vector3 up = Vector3::up()) {
    TfOf(s)->LookAt(pos, up);
}
template <Subject S>
void TfLookAt(const S& s, const engine::Transform* tf, Vector3 up = Vector3::up()) {
    TfLookAt(s, tf->position(), up);
}

// Euler angles (z, then x, then y) or an angle about an axis, in the object's own space
// unless spc is World.
template <Subject S>
void TfRot(const S& s, Vector3 rot, Space spc = Space::Self) {
    TfOf(s)->Rotate(rot, spc == Space::World);
}
template <Subject S>
void TfRot(const S& s, float x, float y, float z, Space spc = Space::Self) {
    TfRot(s, Vector3{x, y, z}, spc);
}
template <Subject S>
void TfRot(const S& s, Vector3 axis, float ang, Space spc = Space::Self) {
    engine::Transform* t = TfOf(s);
    Quaternion turn = Quaternion::AngleAxis(ang, axis);
    if (spc == Space::World)
        t->setRotation(turn * t->rotation());
    else
        t->setLocalRotation(t->localRotation() * turn);
}
template <Subject S>
void TfRotAround(const S& s, Vector3 pnt, Vector3 axis, float ang) {
    TfOf(s)->RotateAround(pnt, axis, ang);
}

template <Subject S>
void TfTra(const S& s, Vector3 tra, Space spc = Space::Self) {
    TfOf(s)->Translate(tra, spc == Space::World);
}
template <Subject S>
void TfTra(const S& s, float x, float y, float z, Space spc = Space::Self) {
    TfTra(s, Vector3{x, y, z}, spc);
}
// Along tf's axes (the world's when tf is null).
template <Subject S>
void TfTra(const S& s, Vector3 tra, const engine::Transform* tf) {
    engine::Transform* t = TfOf(s);
    t->setPosition(t->position() + (tf ? tf->TransformDirection(tra) : tra));
}
template <Subject S>
void TfTra(const S& s, float x, float y, float z, const engine::Transform* tf) {
    TfTra(s, Vector3{x, y, z}, tf);
}

// ---- rotations and scale ----------------------------------------------------------------

template <Subject S>
Quaternion Tr(const S& s) {
    return TfOf(s)->rotation();
}
template <Subject S>
void Tr(const S& s, Quaternion q) {
    TfOf(s)->setRotation(q);
}
template <Subject S>
Quaternion Tlr(const S& s) {
    return TfOf(s)->localRotation();
}
template <Subject S>
void Tlr(const S& s, Quaternion q) {
    TfOf(s)->setLocalRotation(q);
}
template <Subject S>
Vector3 Ts(const S& s) {
    return TfOf(s)->lossyScale();
}  // world scale, read only

// ---- the property families --------------------------------------------------------------

#define EXT_TRANSFORM_PROPERTY(P, GET, SET)            \
    template <Subject S>                               \
    Vector3 P(const S& s) {                            \
        return TfOf(s)->GET();                         \
    }                                                  \
    template <Subject S>                               \
    void P(const S& s, Vector3 v) {                    \
        TfOf(s)->SET(v);                               \
    }                                                  \
    template <Subject S>                               \
    void P(const S& s, float x, float y, float z) {    \
        P(s, Vector3{x, y, z});                        \
    }                                                  \
    template <Subject S>                               \
    void P##X(const S& s, float x) {                   \
        Vector3 v = P(s);                              \
        P(s, x, v.y, v.z);                             \
    }                                                  \
    template <Subject S>                               \
    void P##Y(const S& s, float y) {                   \
        Vector3 v = P(s);                              \
        P(s, v.x, y, v.z);                             \
    }                                                  \
    template <Subject S>                               \
    void P##Z(const S& s, float z) {                   \
        Vector3 v = P(s);                              \
        P(s, v.x, v.y, z);                             \
    }                                                  \
    template <Subject S>                               \
    void P##Xy(const S& s, float x, float y) {         \
        P(s, x, y, P(s).z);                            \
    }                                                  \
    template <Subject S>                               \
    void P##Xz(const S& s, float x, float z) {         \
        P(s, x, P(s).y, z);                            \
    }                                                  \
    template <Subject S>                               \
    void P##Yz(const S& s, float y, float z) {         \
        P(s, P(s).x, y, z);                            \
    }                                                  \
    template <Subject S>                               \
    void P##D(const S& s, Vector3 d) {                 \
        P(s, P(s) + d);                                \
    }                                                  \
    template <Subject S>                               \
    void P##D(const S& s, float x, float y, float z) { \
        P##D(s, Vector3{x, y, z});                     \
    }                                                  \
    template <Subject S>                               \
    void P##Dx(const S& s, float x) {                  \
        P##D(s, x, 0, 0);                              \
    }                                                  \
    template <Subject S>                               \
    void P##Dy(const S& s, float y) {                  \
        P##D(s, 0, y, 0);                              \
    }                                                  \
    template <Subject S>                               \
    void P##Dz(const S& s, float z) {                  \
        P##D(s, 0, 0, z);                              \
    }                                                  \
    template <Subject S>                               \
    void P##Dxy(const S& s, float x, float y) {        \
        P##D(s, x, y, 0);                              \
    }                                                  \
    template <Subject S>                               \
    void P##Dxz(const S& s, float x, float z) {        \
        P##D(s, x, 0, z);                              \
    }                                                  \
    template <Subject S>                               \
    void P##Dyz(const S& s, float y, float z) {        \
        P##D(s, 0, y, z);                              \
    }

// Each use stamps out one family, so GET and SET must name the same property in the same space.
// The partial forms read the whole vector, change some components and write all three back: from
// (1, 2, 3), TpY(s, 5) writes (1, 5, 3) and TpDy(s, 5) writes (1, 7, 3). TpXy does this with one
// write where TpX followed by TpY makes two. In the Euler families the angles left alone are
// whatever the getter reports at that moment, and they are written back too.
EXT_TRANSFORM_PROPERTY(Tp, position, setPosition)
EXT_TRANSFORM_PROPERTY(Tlp, localPosition, setLocalPosition)
EXT_TRANSFORM_PROPERTY(Tls, localScale, setLocalScale)
EXT_TRANSFORM_PROPERTY(Te, eulerAngles, setEulerAngles)
EXT_TRANSFORM_PROPERTY(Tle, localEulerAngles, setLocalEulerAngles)

#undef EXT_TRANSFORM_PROPERTY

}  // namespace ext
