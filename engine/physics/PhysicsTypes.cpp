#include "engine/physics/PhysicsTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeRegistry::RegisterEnum<RigidbodyInterpolation>(
        "RigidbodyInterpolation", {{"None", RigidbodyInterpolation::None}, {"Interpolate", RigidbodyInterpolation::Interpolate}});
    TypeRegistry::Register<Rigidbody>("Rigidbody")
        .Property("mass", &Rigidbody::mass, &Rigidbody::setMass)
        .Property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
        .Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
        .Property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
        .Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic)
        // Freeze flags as one number, as the game writes them: 14 position, 112 rotation, 126 all.
        .Property(
            "constraints", [](const Rigidbody& r) { return int(r.constraints()); },
            [](Rigidbody& r, int c) { r.setConstraints(RigidbodyConstraints(c & 126)); })
        .Property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
        .Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity)
        .Property("interpolation", &Rigidbody::interpolation, &Rigidbody::setInterpolation);

    TypeRegistry::Register<Collider>("Collider").NoFactory().Property("isTrigger", &Collider::isTrigger,
                                                                      &Collider::setIsTrigger);
    TypeRegistry::Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("center", &BoxCollider::center, &BoxCollider::setCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::setSize);
    TypeRegistry::Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("center", &SphereCollider::center, &SphereCollider::setCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
    // Vertices before triangles, so that a copy checks the indices against its own vertices.
    TypeRegistry::Register<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Property("convex", &MeshCollider::convex, &MeshCollider::setConvex)
        .Property(
            "vertices", [](const MeshCollider& m) { return m.vertices(); },
            [](MeshCollider& m, const std::vector<Vector3>& v) { m.SetMesh(v, m.triangles()); })
        .Property(
            "triangles", [](const MeshCollider& m) { return m.triangles(); },
            [](MeshCollider& m, const std::vector<int>& t) { m.SetMesh(m.vertices(), t); })
        .Property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::setSharedMesh);
}

}  // namespace engine
