// What a ray cast reports about the closest collider it met.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;   // world position of the hit
    Vector3 normal;  // unit surface normal at the hit, facing the ray
    float distance = 0;
    Collider* collider = nullptr;

    Rigidbody* rigidbody() const;  // the collider's attached rigidbody, or null
    Transform* transform() const;  // of the rigidbody when there is one, else of the collider
};

}  // namespace engine
