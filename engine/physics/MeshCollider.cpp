#include "engine/physics/MeshCollider.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/BulletInterop.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

namespace {

// Bullet rounds convex shapes by their margin; small pieces need a thin one.
constexpr float kHullMargin = 0.01f;

// Keeps the sign (mirrored meshes) but never lets an axis collapse to zero.
Vector3 SafeScale(Vector3 s) {
    // Clamps by magnitude: 0 becomes 0.0001 and -0.00002 becomes -0.0001, while 0.5 passes
    // unchanged.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(s[i]) < 1e-4f) s[i] = s[i] < 0 ? -1e-4f : 1e-4f;
    return s;
}

}  // namespace

struct MeshCollider::Cache {
    std::vector<btVector3> hull;  // the optimised hull, unscaled
    // Declared before the tree, which points into it, so that the tree is destroyed first.
    std::unique_ptr<btTriangleMesh> mesh;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;  // unscaled; scaled shapes wrap it

    void BuildHull(const std::vector<Vector3>& vs) {
        btConvexHullShape all;
        for (Vector3 v : vs) all.addPoint(ToBt(v), false);
        all.recalcLocalAabb();
        all.optimizeConvexHull();  // only the points on the hull remain
        if (all.getNumPoints() == 0)
            for (Vector3 v : vs) all.addPoint(ToBt(v), false);
        hull.assign(all.getUnscaledPoints(), all.getUnscaledPoints() + all.getNumPoints());
    }
    void BuildTree(const std::vector<Vector3>& vs, const std::vector<int>& ts) {
        mesh = std::make_unique<btTriangleMesh>(true, false);
        for (size_t i = 0; i + 2 < ts.size(); i += 3)
            mesh->addTriangle(ToBt(vs[size_t(ts[i])]), ToBt(vs[size_t(ts[i + 1])]),
                              ToBt(vs[size_t(ts[i + 2])]));
        bvh = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    }
};

namespace {

// Bullet data of meshes by (id, version, convex); an entry lives while a shape uses it.
using SharedKey = std::tuple<std::uint64_t, std::uint64_t, bool>;
std::map<SharedKey, std::weak_ptr<MeshCollider::Cache>>& Shared() {
    static std::map<SharedKey, std::weak_ptr<MeshCollider::Cache>> shared;
    return shared;
}

// The map holds weak pointers, so data goes with its last user but its key remains until this
// sweep.
void DropExpired() {
    std::erase_if(Shared(), [](const auto& e) { return e.second.expired(); });
}

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setConvex(bool on) {
    if (convex_ == on) return;
    // cache_ is kept: it can hold hull and tree side by side, and CreateShape builds whichever is
    // still absent.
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
    // Shapes already built hold their own reference to the old data, so dropping this one leaves
    // them usable.
    cache_.reset();
    ShapeChanged();
}

void MeshCollider::setSharedMesh(std::shared_ptr<Mesh> mesh) {
    if (sharedMesh_ == mesh) return;
    sharedMesh_ = std::move(mesh);
    ShapeChanged();
}

const Mesh* MeshCollider::sourceMesh() const {
    if (!vertices_.empty()) return nullptr;
    if (sharedMesh_) return sharedMesh_.get();
    if (const auto* filter = gameObject()->GetComponent<MeshFilter>())
        return filter->sharedMesh.get();
    return nullptr;
}

bool MeshCollider::SourceChanged() const {
    const Mesh* m = sourceMesh();
    // Zero records that the last build had no Mesh, so losing one counts as a change.
    if (!m) return builtMesh_ != 0;
    return m->id() != builtMesh_ || m->version() != builtVersion_;
}

int MeshCollider::sharedShapeDataCount() {
    DropExpired();
    return int(Shared().size());
}

std::unique_ptr<ColliderShape> MeshCollider::CreateShape(Vector3 lossyScale) const {
    const Mesh* source = sourceMesh();
    builtMesh_ = source ? source->id() : 0;
    builtVersion_ = source ? source->version() : 0;

    std::shared_ptr<Cache> data;
    if (source) {
        if (source->vertexCount() == 0) return nullptr;
        std::vector<int> ts;
        if (!convex_) {
            ts = source->triangles();
            if (ts.empty()) return nullptr;
        }
        auto& slot = Shared()[SharedKey{source->id(), source->version(), convex_}];
        data = slot.lock();
        if (!data) {
            DropExpired();
            data = std::make_shared<Cache>();
            if (convex_)
                data->BuildHull(source->vertices());
            else
                data->BuildTree(source->vertices(), ts);
            Shared()[SharedKey{source->id(), source->version(), convex_}] = data;
        }
    } else {
        if (vertices_.empty()) return nullptr;
        if (!convex_ && triangles_.empty()) return nullptr;
        if (!cache_) cache_ = std::make_shared<Cache>();
        data = cache_;
        if (convex_ && data->hull.empty()) data->BuildHull(vertices_);
        if (!convex_ && !data->bvh) data->BuildTree(vertices_, triangles_);
    }

    auto out = std::make_unique<ColliderShape>();
    out->keepAlive = data;
    btVector3 scale = ToBt(SafeScale(lossyScale));
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>(&data->hull[0][0], int(data->hull.size()),
                                                        int(sizeof(btVector3)));
        hull->setMargin(kHullMargin);
        hull->setLocalScaling(scale);
        out->shape = std::move(hull);
    } else {
        out->shape = std::make_unique<btScaledBvhTriangleMeshShape>(data->bvh.get(), scale);
    }
    return out;
}

// Both kinds keep the mesh's own points and scale them when asked, so a shrinking piece keeps
// its shape object (and the contacts Bullet holds for it).
bool MeshCollider::RescaleShape(ColliderShape& shape, Vector3 lossyScale) const {
    if (!shape.shape || SourceChanged()) return false;
    const int type = shape.shape->getShapeType();
    if (type != (convex_ ? CONVEX_HULL_SHAPE_PROXYTYPE : SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE))
        return false;
    shape.shape->setLocalScaling(ToBt(SafeScale(lossyScale)));
    return true;
}

Bounds MeshCollider::bounds() const {
    const Transform* t = transform();
    const Mesh* source = sourceMesh();
    const std::vector<Vector3>& vs = source ? source->vertices() : vertices_;
    if (vs.empty()) return Bounds(t->position(), Vector3::zero());
    const Matrix4x4& m = t->localToWorldMatrix();
    // Starting from a real vertex keeps the origin out of the box: x values 5 and 7 give 5 to 7,
    // not 0 to 7.
    Vector3 mn = m.MultiplyPoint3x4(vs[0]), mx = mn;
    for (Vector3 v : vs) {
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
            [](MeshCollider& m, const std::vector<int>& t) { m.SetMesh(m.vertices(), t); })
        .Property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::setSharedMesh);
}

}  // namespace engine
