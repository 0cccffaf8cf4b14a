#include "engine/physics/BoxCollider.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

bool BoxCollider::CheckFields(FieldProblem& problem) const {
    // Written as a positive test so that NaN, which fails every comparison, is rejected too.
    if (size_.x >= 0 && size_.y >= 0 && size_.z >= 0) return true;
    problem = {"size", "a size is 0 or more on every axis, got " +
                           nlohmann::json::array({size_.x, size_.y, size_.z}).dump()};
    return false;
}

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
}  // namespace

void BoxCollider::setCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void BoxCollider::setSize(Vector3 s) {
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<ColliderShape> BoxCollider::CreateShape(Vector3 lossyScale) const {
    // Bullet takes half extents. A mirrored scale must not make them negative: size 2 at scale -3
    // gives 3.
    Vector3 h = Abs(Vector3::Scale(size_, lossyScale)) * 0.5f;
    // A flat box, such as one of size 0 on y, keeps a sliver of thickness.
    h = Vector3::Max(h, Vector3(1e-4f, 1e-4f, 1e-4f));
    auto out = std::make_unique<ColliderShape>();
    out->shape = std::make_unique<btBoxShape>(ToBt(h));
    return out;
}

Bounds BoxCollider::bounds() const {
    const Transform* t = transform();
    Quaternion q = t->rotation();
    Vector3 h = Abs(Vector3::Scale(size_, t->lossyScale())) * 0.5f;
    Vector3 e = Abs(q * Vector3::right()) * h.x + Abs(q * Vector3::up()) * h.y +
                Abs(q * Vector3::forward()) * h.z;
    return Bounds(t->TransformPoint(center_), e * 2.0f);
}

void BoxCollider::Register() {
    TypeRegistry::Register<BoxCollider>("BoxCollider")
        .Base<Collider>()
        .Property("center", &BoxCollider::center, &BoxCollider::setCenter)
        .Property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace engine
