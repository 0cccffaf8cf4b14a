// A collider from a triangle mesh: its convex hull when convex is set (which may move with a
// rigidbody), else the triangles themselves as static geometry.
//
// Where the triangles come from, first found: the vertices and triangles given with SetMesh,
// the mesh asset in sharedMesh, else the mesh of the MeshFilter on the same object (what the
// object shows). A mesh that changes (its version) rebuilds the shape at the next step or
// query. The Bullet data of a mesh (hull points, triangle tree) is built once per mesh,
// version and convex flag and shared by every collider that uses it; each collider's scale
// only wraps it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class Mesh;

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;
    static void Register();  // its fields, for content

    bool convex() const { return convex_; }
    void setConvex(bool on);

    // Vertices in the object's local space and three indices per triangle. A bad index or a
    // count that is not a multiple of three is an error; the collider then stays empty.
    // Given vertices win over any mesh; SetMesh({}, {}) returns to the mesh.
    void SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles);
    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }

    // A mesh asset to collide with instead of the object's drawn mesh; null: the drawn one.
    const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
    void setSharedMesh(std::shared_ptr<Mesh> mesh);
    // The mesh the shape is taken from right now (null with given vertices or no mesh).
    const Mesh* sourceMesh() const;

    Bounds bounds() const override;

    // How many meshes have Bullet data built and still in use (for tests and tools).
    static int sharedShapeDataCount();

    struct Cache;  // Bullet data derived from a mesh, shared by the shapes built from it

protected:
    std::unique_ptr<ColliderShape> CreateShape(Vector3 lossyScale) const override;
    bool RescaleShape(ColliderShape& shape, Vector3 lossyScale) const override;
    bool concave() const override { return !convex_; }

private:
    friend class PhysicsWorld;

    // True when the mesh the shape was built from was replaced or changed since.
    bool SourceChanged() const;

    bool convex_ = false;
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::shared_ptr<Mesh> sharedMesh_;
    mutable std::shared_ptr<Cache> cache_;  // for the given vertices
    // What the last shape was built from: mesh id and version (0: given vertices or none).
    mutable std::uint64_t builtMesh_ = 0, builtVersion_ = 0;
};

}  // namespace engine
