/*
 * Resolves the other side's object and transform on each call; for a collider on a child object
 * the two can differ, because transform() prefers the rigidbody.
 */
#include "engine/physics/Collision.h"

#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision::transform() const {
    if (rigidbody) return rigidbody->transform();
    return collider ? collider->transform() : nullptr;
}

}  // namespace engine
