// Physics-internal helpers over Bullet: conversions between engine and Bullet math, and the
// tags each collision object carries so callbacks can find the engine side again.
#pragma once

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }

// btCollisionObject::getUserIndex(): what the user pointer points at.
enum BulletObjectKind : int {
    kStaticObject = 1,  // a collider without a rigidbody (user pointer: Collider)
    kBodyObject = 2,    // a rigidbody with its solid colliders (user pointer: Rigidbody)
    kProxyObject =
        3,  // a trigger or concave collider following a rigidbody (user pointer: Collider)
};

// btCollisionObject::getUserIndex2(): what the pair filter needs to know.
enum BulletFilterFlags : int {
    kMovingFlag = 1,   // belongs to a rigidbody
    kDynamicFlag = 2,  // a non-kinematic rigidbody
    kTriggerFlag = 4,
};

// btCollisionObject::getUserIndex3(): 1 for a body that was awake before the step (set
// just before it), so one that falls asleep in the step is still written back.

}  // namespace engine
