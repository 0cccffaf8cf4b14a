// A capsule collider: a cylinder with hemispherical ends along a local axis (direction 0 = x,
// 1 = y, 2 = z); height is the full length, ends included.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    static void Register();                                  // its fields, for content
    bool CheckFields(FieldProblem& problem) const override;  // radius, height and direction

    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int axis);  // as given; the shape uses it clamped to 0..2

    Bounds bounds() const override;

protected:
    std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    // Scaled radius and half length of the straight part.
    void Scaled(Vector3 lossyScale, float& radius, float& halfSegment) const;

    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2;
    int direction_ = 1;
    int axis() const { return direction_ < 0 ? 0 : direction_ > 2 ? 2 : direction_; }
};

}  // namespace engine
