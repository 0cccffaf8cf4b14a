#include "engine/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

bool SphereCollider::CheckFields(FieldProblem& problem) const {
    // Written as >= 0 so that a NaN radius fails too.
    if (radius_ >= 0) return true;
    problem = {"radius", "expected a radius of 0 or more, got " + nlohmann::json(radius_).dump()};
    return false;
}

namespace {
float MaxAbs(Vector3 v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }
}  // namespace

void SphereCollider::setCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void SphereCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<ColliderShape> SphereCollider::CreateShape(Vector3 lossyScale) const {
    auto out = std::make_unique<ColliderShape>();
    out->shape =
        std::make_unique<btSphereShape>(std::max(std::fabs(radius_) * MaxAbs(lossyScale), 1e-4f));
    return out;
}

Bounds SphereCollider::bounds() const {
    const Transform* t = transform();
    float r = std::fabs(radius_) * MaxAbs(t->lossyScale());
    return Bounds(t->TransformPoint(center_), Vector3::one() * (2 * r));
}

void SphereCollider::Register() {
    TypeRegistry::Register<SphereCollider>("SphereCollider")
        .Base<Collider>()
        .Property("center", &SphereCollider::center, &SphereCollider::setCenter)
        .Property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace engine
