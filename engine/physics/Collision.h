// The record handed to OnCollisionEnter: the other collider, its rigidbody, the contact
// points and how fast the two bodies met. Valid for the duration of the callback only.
#pragma once

#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ContactPoint.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's rigidbody, null when it is static
    std::vector<ContactPoint> contacts;
    Vector3 relativeVelocity;  // other body's velocity minus this one's, just before the step
    Vector3 impulse;           // total impulse the solver applied at the contacts in that step

    GameObject* gameObject() const;  // of the other collider
    Transform* transform() const;  // of the other rigidbody when there is one, else of its collider
    int contactCount() const { return int(contacts.size()); }
    const ContactPoint& GetContact(int i) const { return contacts.at(size_t(i)); }
};

}  // namespace engine
