#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

namespace {

// Bullet rounds convex shapes by their margin; small pieces need a thin one.
constexpr float kHullMargin = 0.01f;

// Keeps the sign (mirrored meshes) but never lets an axis collapse to zero.
Vector3 SafeScale(Vector3 s) {
    for (int i = 0; i < 3; ++i)
        if (std::fabs(s[i]) < 1e-4f) s[i] = s[i] < 0 ? -1e-4f : 1e-4f;
    return s;
}

}  // namespace

struct MeshCollider::Cache {
    std::vector<btVector3> hull;  // the optimised hull, unscaled
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;  // unscaled; scaled shapes wrap it
};

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setConvex(bool on) {
    if (convex_ == on) return;
    convex_ = on;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    const char* problem = nullptr;
    if (triangles.size() % 3 != 0) problem = "the triangle index count is not a multiple of three";
    for (int i : triangles)
        if (i < 0 || size_t(i) >= vertices.size()) problem = "a triangle index is out of range";
    if (problem) {
        Log::Error("MeshCollider on '" + name() + "': " + problem + "; the collider stays empty");
        vertices.clear();
        triangles.clear();
    }
    vertices_ = std::move(vertices);
    triangles_ = std::move(triangles);
    cache_.reset();
    ShapeChanged();
}

std::unique_ptr<ColliderShape> MeshCollider::CreateShape(Vector3 lossyScale) const {
    if (vertices_.empty()) return nullptr;
    if (!convex_ && triangles_.empty()) return nullptr;
    if (!cache_) cache_ = std::make_shared<Cache>();
    auto out = std::make_unique<ColliderShape>();
    out->keepAlive = cache_;
    btVector3 scale = ToBt(SafeScale(lossyScale));
    if (convex_) {
        if (cache_->hull.empty()) {
            btConvexHullShape all;
            for (Vector3 v : vertices_) all.addPoint(ToBt(v), false);
            all.recalcLocalAabb();
            all.optimizeConvexHull();  // only the points on the hull remain
            if (all.getNumPoints() == 0)
                for (Vector3 v : vertices_) all.addPoint(ToBt(v), false);
            cache_->hull.assign(all.getUnscaledPoints(), all.getUnscaledPoints() + all.getNumPoints());
        }
        auto hull = std::make_unique<btConvexHullShape>(&cache_->hull[0][0], int(cache_->hull.size()),
                                                        int(sizeof(btVector3)));
        hull->setMargin(kHullMargin);
        hull->setLocalScaling(scale);
        out->shape = std::move(hull);
    } else {
        if (!cache_->bvh) {
            cache_->mesh = std::make_unique<btTriangleMesh>(true, false);
            for (size_t i = 0; i + 2 < triangles_.size(); i += 3)
                cache_->mesh->addTriangle(ToBt(vertices_[size_t(triangles_[i])]), ToBt(vertices_[size_t(triangles_[i + 1])]),
                                          ToBt(vertices_[size_t(triangles_[i + 2])]));
            cache_->bvh = std::make_unique<btBvhTriangleMeshShape>(cache_->mesh.get(), true);
        }
        out->shape = std::make_unique<btScaledBvhTriangleMeshShape>(cache_->bvh.get(), scale);
    }
    return out;
}

Bounds MeshCollider::bounds() const {
    const Transform* t = transform();
    if (vertices_.empty()) return Bounds(t->position(), Vector3::zero());
    const Matrix4x4& m = t->localToWorldMatrix();
    Vector3 mn = m.MultiplyPoint3x4(vertices_[0]), mx = mn;
    for (Vector3 v : vertices_) {
        Vector3 w = m.MultiplyPoint3x4(v);
        mn = Vector3::Min(mn, w);
        mx = Vector3::Max(mx, w);
    }
    Bounds b;
    b.SetMinMax(mn, mx);
    return b;
}

// Vertices before triangles, so that a copy checks the indices against its own vertices.
void MeshCollider::Register() {
    TypeRegistry::Register<MeshCollider>("MeshCollider")
        .Base<Collider>()
        .Property("convex", &MeshCollider::convex, &MeshCollider::setConvex)
        .Property(
            "vertices", [](const MeshCollider& m) { return m.vertices(); },
            [](MeshCollider& m, const std::vector<Vector3>& v) { m.SetMesh(v, m.triangles()); })
        .Property(
            "triangles", [](const MeshCollider& m) { return m.triangles(); },
            [](MeshCollider& m, const std::vector<int>& t) { m.SetMesh(m.vertices(), t); });
}

}  // namespace engine
