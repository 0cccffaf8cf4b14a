// One point of a collision contact as game code sees it: where, which way the other side
// pushes, and how deep the two colliders overlap there.
#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;

struct ContactPoint {
    Vector3 point;                     // world position, midway between the two surfaces
    Vector3 normal;                    // unit, from the other collider towards this one
    float separation = 0;              // negative while the colliders overlap
    Collider* thisCollider = nullptr;  // the receiving side
    Collider* otherCollider = nullptr;
};

}  // namespace engine
