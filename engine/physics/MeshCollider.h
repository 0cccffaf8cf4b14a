// A collider from a triangle mesh: its convex hull when convex is set (which may move with a
// rigidbody), else the triangles themselves as static geometry.
#pragma once

#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    static void Register();  // its fields, for content

    bool convex() const { return convex_; }
    void setConvex(bool on);

    // Vertices in the object's local space and three indices per triangle. A bad index or a
    // count that is not a multiple of three is an error; the collider then stays empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    Bounds bounds() const override;

protected:
    std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale) const override;
    bool concave() const override { return !convex_; }

private:
    struct Cache;  // Bullet data derived from the mesh, shared by the shapes built from it

    bool convex_ = false;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    mutable std::shared_ptr<Cache> cache_;
};

}  // namespace engine
