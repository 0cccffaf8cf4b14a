// A box collider: an oriented box of the given size around center (local units).
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    static void Register();                                  // its fields, for content
    bool CheckFields(FieldProblem& problem) const override;  // size

    Vector3 center() const { return center_; }
    void setCenter(Vector3 c);
    Vector3 size() const { return size_; }
    void setSize(Vector3 s);

    Bounds bounds() const override;

protected:
    std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale) const override;
    Vector3 shapeCenter() const override { return center_; }

private:
    Vector3 center_;
    Vector3 size_{1, 1, 1};
};

}  // namespace engine
