#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    Rigidbody::Register();
    Collider::Register();
    BoxCollider::Register();
    SphereCollider::Register();
    CapsuleCollider::Register();
    MeshCollider::Register();
}

}  // namespace engine
