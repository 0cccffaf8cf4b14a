#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <btBulletCollisionCommon.h>

namespace engine {

ColliderShape::~ColliderShape() = default;

// Defined here because the unique_ptr members need the complete shape and collision object types,
// which the header only forward-declares.
Collider::Collider() = default;

Collider::~Collider() {
    if (world_) world_->RemoveCollider(this, false);  // too late for messages
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::instance()) w->AddCollider(this);
}

void Collider::OnDisable() {
    if (world_) world_->RemoveCollider(this);
}

void Collider::setIsTrigger(bool on) {
    // Setting the same value again must not drop current contacts or cause a rebuild.
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (world_) {
        world_->contacts_->Forget(this);  // its contacts change kind
        ShapeChanged();
    }
}

void Collider::ShapeChanged() {
    if (world_) world_->ColliderChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (world_) return world_->FindBody(this);  // the registered bodies, right now
    for (const Transform* t = transform(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(c.get()); rb && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

void Collider::Register() {
    TypeRegistry::Register<Collider>("Collider")
        .NoFactory()
        .Property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
}

}  // namespace engine
