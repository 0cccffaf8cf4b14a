#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

bool CapsuleCollider::CheckFields(FieldProblem& problem) const {
    if (radius_ < 0)
        problem = {"radius",
                   "expected a radius of 0 or more, got " + nlohmann::json(radius_).dump()};
    else if (height_ < 0)
        problem = {"height",
                   "expected a height of 0 or more, got " + nlohmann::json(height_).dump()};
    else if (direction_ < 0 || direction_ > 2)
        problem = {"direction",
                   "expected an axis 0 (x), 1 (y) or 2 (z), got " + std::to_string(direction_)};
    else
        return true;
    return false;
}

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
    direction_ = axis;
    ShapeChanged();
}

void CapsuleCollider::Scaled(Vector3 s, float& radius, float& halfSegment) const {
    // The radius follows the larger of the two cross axes, the length the capsule's own axis.
    float along = std::fabs(s[axis()]);
    // The remainder wraps to the other two axes: for axis 1 these are 2 and 0.
    float across = std::max(std::fabs(s[(axis() + 1) % 3]), std::fabs(s[(axis() + 2) % 3]));
    radius = std::max(std::fabs(radius_) * across, 1e-4f);
    // Takes the end caps off the half height: radius 0.5 and height 2 at scale 1 leave 0.5. A
    // height below the diameter would go negative, so it stops at 0 and the capsule becomes a
    // sphere.
    halfSegment = std::max(0.0f, std::fabs(height_) * along * 0.5f - radius);
}

std::unique_ptr<ColliderShape> CapsuleCollider::CreateShape(Vector3 lossyScale) const {
    float r = 0, half = 0;
    Scaled(lossyScale, r, half);
    auto out = std::make_unique<ColliderShape>();
    switch (axis()) {
        case 0:
            out->shape = std::make_unique<btCapsuleShapeX>(r, 2 * half);
            break;
        case 2:
            out->shape = std::make_unique<btCapsuleShapeZ>(r, 2 * half);
            break;
        default:
            out->shape = std::make_unique<btCapsuleShape>(r, 2 * half);
            break;
    }
    return out;
}

Bounds CapsuleCollider::bounds() const {
    const Transform* t = transform();
    float r = 0, half = 0;
    Scaled(t->lossyScale(), r, half);
    Vector3 along = Vector3::zero();
    along[axis()] = 1;
    // Rotating a unit vector keeps its length, so scale enters the box only through r and half.
    Vector3 a = t->rotation() * along;
    // A capsule is a sphere swept along a segment: the segment's extent on each world axis plus
    // the radius on all of them. Upright with half 0.5 and r 0.5, that is (0.5, 1, 0.5).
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
