// What one camera draws this frame, worked out without GL: renderers outside the view are
// culled; the rest become batches of instances that share a mesh, sub-mesh and material.
// Opaque batches come first, nearest first; then the later queues (transparent objects and
// particles) from far to near.
#pragma once

#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Frustum;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;

struct DrawBatch {
    const Mesh* mesh = nullptr;  // null for a particle system
    int subMesh = 0;
    const Material* material = nullptr;         // null: the error colour
    const ParticleSystem* particles = nullptr;  // set for a particle system
    int firstInstance = 0, instanceCount = 0;   // into DrawList::instances()
    int queue = 2000;
    float sortKey = 0;
    bool mirrored = false;  // negative scale: the winding of its faces is reversed
};

struct BlobShadow {
    Vector3 center;  // on the ground under the caster
    float radius = 0;
};

class DrawList {
public:
    struct View {
        Matrix4x4 viewProjection;
        Vector3 position;
        int cullingMask = -1;
    };

    void Build(const View& view, const std::vector<MeshRenderer*>& renderers,
               const std::vector<ParticleSystem*>& systems);

    const std::vector<DrawBatch>& batches() const { return batches_; }  // in drawing order
    int firstLateBatch() const { return firstLate_; }  // batches from here on come after opaques
    const std::vector<Matrix4x4>& instances() const { return instances_; }
    const std::vector<BlobShadow>& shadows() const { return shadows_; }

    int visibleRenderers() const { return visible_; }
    int culledRenderers() const { return culled_; }
    double cullSeconds() const { return cullSeconds_; }    // visibility and collection
    double batchSeconds() const { return batchSeconds_; }  // grouping, sorting, instance layout

private:
    struct Item {
        const Mesh* mesh;
        const Material* material;
        const ParticleSystem* particles;
        const Matrix4x4* model;
        int subMesh;
        int queue;
        float distance;  // camera to the centre of the bounds
        float farKey;    // camera to the far side of the bounds
        int batch;
        bool mirrored;
    };
    struct Key {
        const Mesh* mesh;
        const Material* material;
        int subMesh, queue;
        bool mirrored;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            size_t h = std::hash<const void*>()(k.mesh);
            h = h * 1000003u ^ std::hash<const void*>()(k.material);
            return h * 1000003u ^ size_t(k.subMesh * 131 + k.queue * 2 + (k.mirrored ? 1 : 0));
        }
    };

    static DrawBatch MeshBatch(const Item& it, float sortKey);
    void CollectRenderers(const View& view, const Frustum& frustum,
                          const std::vector<MeshRenderer*>& renderers);
    void CollectParticles(const View& view, const Frustum& frustum,
                          const std::vector<ParticleSystem*>& systems);
    void BatchOpaque();  // one instanced batch per queue, material, mesh and sub-mesh
    void BatchLate();    // back to front; neighbours that share mesh and material draw together

    std::vector<Item> opaque_, late_;
    std::deque<Matrix4x4>
        drawnModels_;  // matrices of objects drawn between physics steps; stable addresses
    std::vector<DrawBatch> batches_, opaqueBatches_;
    std::vector<int> rank_, order_;
    std::vector<Matrix4x4> instances_;
    std::vector<BlobShadow> shadows_;
    std::unordered_map<Key, int, KeyHash> index_;
    int firstLate_ = 0, visible_ = 0, culled_ = 0;
    double cullSeconds_ = 0, batchSeconds_ = 0;
};

}  // namespace engine
