#include "engine/render/DrawList.h"

#include <algorithm>
#include <chrono>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Frustum.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"

namespace engine {

namespace {
using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}
constexpr int kParticleQueue = 3000;

// Determinant of the upper-left 3x3 part, of which Build needs the sign: scale (-1, 1, 1) gives
// -1, a mirrored object, while (-1, -1, 1) gives 1, a mere rotation.
float Determinant3(const Matrix4x4& m) {
    return m.m(0, 0) * (m.m(1, 1) * m.m(2, 2) - m.m(1, 2) * m.m(2, 1)) -
           m.m(0, 1) * (m.m(1, 0) * m.m(2, 2) - m.m(1, 2) * m.m(2, 0)) +
           m.m(0, 2) * (m.m(1, 0) * m.m(2, 1) - m.m(1, 1) * m.m(2, 0));
}
}  // namespace

// One frame's list in four steps: the visible sub-meshes and particle systems are collected
// (with their blob shadows), then the opaque ones are grouped into instanced batches and the
// later queues sorted back to front.
void DrawList::Build(const View& view, const std::vector<MeshRenderer*>& renderers,
                     const std::vector<ParticleSystem*>& systems) {
    auto t0 = Clock::now();
    opaque_.clear();
    late_.clear();
    drawnModels_.clear();
    shadows_.clear();
    visible_ = culled_ = 0;
    Frustum frustum(view.viewProjection);
    CollectRenderers(view, frustum, renderers);
    CollectParticles(view, frustum, systems);
    cullSeconds_ = Since(t0);

    auto t1 = Clock::now();
    batches_.clear();
    instances_.clear();
    BatchOpaque();
    BatchLate();
    batchSeconds_ = Since(t1);
}

DrawBatch DrawList::MeshBatch(const Item& it, float sortKey) {
    DrawBatch b;
    b.mesh = it.mesh;
    b.subMesh = it.subMesh;
    b.material = it.material;
    b.queue = it.queue;
    b.sortKey = sortKey;
    b.mirrored = it.mirrored;
    return b;
}

// Every sub-mesh of a renderer in the view's layers and frustum, as an item of its queue.
void DrawList::CollectRenderers(const View& view, const Frustum& frustum,
                                const std::vector<MeshRenderer*>& renderers) {
    for (MeshRenderer* r : renderers) {
        const GameObject* go = r->gameObject();
        if (!(view.cullingMask & (1 << (go->layer() & 31)))) continue;
        const Mesh* mesh = r->mesh();
        if (!mesh || mesh->vertexCount() == 0 || r->sharedMaterials.empty()) continue;
        Bounds b = r->bounds();
        if (!frustum.Intersects(b)) {
            ++culled_;
            continue;
        }
        ++visible_;
        float distance = (b.center - view.position).magnitude();
        float farKey = distance + b.extents.magnitude();
        const Transform* tf = r->transform();
        const Matrix4x4* model = &tf->localToWorldMatrix();
        if (tf->IsDrawnElsewhere()) {  // an interpolating body: between its physics states
            drawnModels_.push_back(tf->drawnLocalToWorldMatrix());
            model = &drawnModels_.back();
        }
        bool mirrored = Determinant3(*model) < 0;
        int subs = std::min(mesh->subMeshCount(), int(r->sharedMaterials.size()));
        for (int i = 0; i < subs; ++i) {
            if (mesh->GetTriangles(i).empty()) continue;
            const Material* mat = r->sharedMaterials[size_t(i)].get();
            int queue = mat ? mat->renderQueue() : Material::kGeometryQueue;
            Item it{mesh, mat, nullptr, model, i, queue, distance, farKey, -1, mirrored};
            (queue > Material::kLastOpaqueQueue ? late_ : opaque_).push_back(it);
        }
        if (r->castShadows)
            shadows_.push_back(
                {{b.center.x, b.center.y - b.extents.y, b.center.z},
                 std::max(b.extents.x, b.extents.z) * RenderSettings::blobShadowScale});
    }
}

// A particle system with particles, bounded by them, as one item of the later queues.
void DrawList::CollectParticles(const View& view, const Frustum& frustum,
                                const std::vector<ParticleSystem*>& systems) {
    for (const ParticleSystem* ps : systems) {
        if (ps->particleCount() == 0) continue;
        if (!(view.cullingMask & (1 << (ps->gameObject()->layer() & 31)))) continue;
        Vector3 mn = ps->particles()[0].position, mx = mn;
        float maxSize = 0;
        for (const Particle& p : ps->particles()) {
            mn = Vector3::Min(mn, p.position);
            mx = Vector3::Max(mx, p.position);
            maxSize = std::max(maxSize, ps->SizeOf(p));
        }
        Bounds b;
        b.SetMinMax(mn, mx);
        b.Expand(maxSize);
        if (!frustum.Intersects(b)) continue;
        int queue =
            ps->material ? std::max(ps->material->renderQueue(), kParticleQueue) : kParticleQueue;
        late_.push_back({nullptr, ps->material.get(), ps, nullptr, 0, queue,
                         (b.center - view.position).magnitude(), 0, -1, false});
    }
}

// Opaque: one batch per (queue, material, mesh, sub-mesh); batches ordered by queue, then
// by their nearest member, members nearest first. Keying on the far side of the bounds
// puts big meshes (the ground, the sea) after the small things standing on them, so the
// depth test rejects most of their hidden pixels.
void DrawList::BatchOpaque() {
    opaqueBatches_.clear();
    index_.clear();
    for (Item& it : opaque_) {
        Key k{it.mesh, it.material, it.subMesh, it.queue, it.mirrored};
        auto [pos, added] = index_.try_emplace(k, int(opaqueBatches_.size()));
        if (added) opaqueBatches_.push_back(MeshBatch(it, it.farKey));
        DrawBatch& b = opaqueBatches_[size_t(pos->second)];
        b.sortKey = std::min(b.sortKey, it.farKey);
        b.instanceCount++;
        it.batch = pos->second;
    }
    std::vector<int>& order = order_;
    order.resize(opaqueBatches_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const DrawBatch &x = opaqueBatches_[size_t(a)], &y = opaqueBatches_[size_t(b)];
        if (x.queue != y.queue) return x.queue < y.queue;
        return x.sortKey < y.sortKey;
    });
    rank_.assign(order.size(), 0);
    for (size_t i = 0; i < order.size(); ++i) rank_[size_t(order[i])] = int(i);
    std::sort(opaque_.begin(), opaque_.end(), [&](const Item& a, const Item& b) {
        if (a.batch != b.batch) return rank_[size_t(a.batch)] < rank_[size_t(b.batch)];
        return a.farKey < b.farKey;
    });
    // Items are now grouped by batch in drawing order, so each batch's instances follow on.
    int first = 0;
    for (int bi : order) {
        DrawBatch b = opaqueBatches_[size_t(bi)];
        b.firstInstance = first;
        first += b.instanceCount;
        batches_.push_back(b);
    }
    for (const Item& it : opaque_) instances_.push_back(*it.model);
}

// Later queues: back to front; neighbours that share mesh and material draw together.
void DrawList::BatchLate() {
    firstLate_ = int(batches_.size());
    std::stable_sort(late_.begin(), late_.end(), [](const Item& a, const Item& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        return a.distance > b.distance;
    });
    for (const Item& it : late_) {
        if (it.particles) {
            DrawBatch b;
            b.particles = it.particles;
            b.material = it.material;
            b.queue = it.queue;
            b.sortKey = it.distance;
            batches_.push_back(b);
            continue;
        }
        bool joins = int(batches_.size()) > firstLate_;
        if (joins) {
            const DrawBatch& last = batches_.back();
            joins = !last.particles && last.mesh == it.mesh && last.subMesh == it.subMesh &&
                    last.material == it.material && last.queue == it.queue &&
                    last.mirrored == it.mirrored;
        }
        if (!joins) {
            DrawBatch b = MeshBatch(it, it.distance);
            b.firstInstance = int(instances_.size());
            batches_.push_back(b);
        }
        instances_.push_back(*it.model);
        batches_.back().instanceCount++;
    }
}

}  // namespace engine
