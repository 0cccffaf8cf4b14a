#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

void CapsuleCollider::setCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    ShapeChanged();
}

void CapsuleCollider::Scaled(Vector3 s, float& radius, float& halfSegment) const {
    // The radius follows the larger of the two cross axes, the length the capsule's own axis.
    float along = std::fabs(s[direction_]);
    float across = std::max(std::fabs(s[(direction_ + 1) % 3]), std::fabs(s[(direction_ + 2) % 3]));
    radius = std::max(std::fabs(radius_) * across, 1e-4f);
    halfSegment = std::max(0.0f, std::fabs(height_) * along * 0.5f - radius);
}

std::unique_ptr<ColliderShape> CapsuleCollider::CreateShape(Vector3 lossyScale) const {
    float r = 0, half = 0;
    Scaled(lossyScale, r, half);
    auto out = std::make_unique<ColliderShape>();
    switch (direction_) {
        case 0: out->shape = std::make_unique<btCapsuleShapeX>(r, 2 * half); break;
        case 2: out->shape = std::make_unique<btCapsuleShapeZ>(r, 2 * half); break;
        default: out->shape = std::make_unique<btCapsuleShape>(r, 2 * half); break;
    }
    return out;
}

Bounds CapsuleCollider::bounds() const {
    const Transform* t = transform();
    float r = 0, half = 0;
    Scaled(t->lossyScale(), r, half);
    Vector3 axis = Vector3::zero();
    axis[direction_] = 1;
    Vector3 a = t->rotation() * axis;
    Vector3 e = Vector3(std::fabs(a.x), std::fabs(a.y), std::fabs(a.z)) * half + Vector3::one() * r;
    return Bounds(t->TransformPoint(center_), e * 2.0f);
}

void CapsuleCollider::Register() {
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider")
        .Base<Collider>()
        .Property("center", &CapsuleCollider::center, &CapsuleCollider::setCenter)
        .Property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius)
        .Property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight)
        .Property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace engine
