// A sphere collider around center; the radius scales with the largest axis of the object's scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    static void Register();                                  // its fields, for content
    bool CheckFields(FieldProblem& problem) const override;  // radius

    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    float radius() const { return radius_; }
    void setRadius(float r);

    Bounds bounds() const override;

protected:
    std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
