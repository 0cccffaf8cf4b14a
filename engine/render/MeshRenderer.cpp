#include "engine/render/MeshRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/EnabledList.h"

namespace engine {

// The list holds plain pointers, so an entry left behind would dangle.
MeshRenderer::~MeshRenderer() { EnabledList<MeshRenderer>::Remove(this); }

void MeshRenderer::OnEnable() { EnabledList<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { EnabledList<MeshRenderer>::Remove(this); }

const std::vector<MeshRenderer*>& MeshRenderer::enabledRenderers() {
    return EnabledList<MeshRenderer>::items();
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty())
        sharedMaterials.push_back(std::move(m));
    else
        sharedMaterials[0] = std::move(m);
    if (!ownCopy_.empty()) ownCopy_[0] = false;
}

Material* MeshRenderer::material() {
    if (sharedMaterials.empty()) return nullptr;
    // sharedMaterials is public and can change size; entries added since the last call start as
    // not owned.
    ownCopy_.resize(sharedMaterials.size(), false);
    if (!ownCopy_[0] && sharedMaterials[0]) {
        auto copy = sharedMaterials[0]->Clone();
        copy->name += " (Instance)";
        sharedMaterials[0] = std::move(copy);
        ownCopy_[0] = true;
    }
    return sharedMaterials[0].get();
}

// Null entries stay null in the result, so position i still belongs to sub-mesh i.
std::vector<Material*> MeshRenderer::materials() {
    ownCopy_.resize(sharedMaterials.size(), false);
    std::vector<Material*> out;
    for (size_t i = 0; i < sharedMaterials.size(); ++i) {
        if (!ownCopy_[i] && sharedMaterials[i]) {
            auto copy = sharedMaterials[i]->Clone();
            copy->name += " (Instance)";
            sharedMaterials[i] = std::move(copy);
            ownCopy_[i] = true;
        }
        out.push_back(sharedMaterials[i].get());
    }
    return out;
}

const Mesh* MeshRenderer::mesh() const {
    MeshFilter* f = filter_.get();
    if (!f && gameObject()) {
        f = gameObject()->GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f ? f->sharedMesh.get() : nullptr;
}

// A box with extents (1, 1, 1) turned 45 degrees about y gets x and z extents of about 0.707 +
// 0.707 = 1.414, while y stays 1.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& b) {
    // Centre moved as a point; half size through the absolute matrix (Arvo's method).
    Vector3 c = m.MultiplyPoint3x4(b.center);
    Vector3 e;
    for (int r = 0; r < 3; ++r)
        e[r] = std::fabs(m.m(r, 0)) * b.extents.x + std::fabs(m.m(r, 1)) * b.extents.y +
               std::fabs(m.m(r, 2)) * b.extents.z;
    Bounds out;
    out.center = c;
    out.extents = e;
    return out;
}

Bounds MeshRenderer::bounds() const {
    const Mesh* m = mesh();
    if (!m) return Bounds(transform()->position(), Vector3::zero());
    const Transform* t = transform();
    // The mesh id is compared too, because versions start at 1 in each mesh and two meshes can
    // have equal ones.
    if (!boundsValid_ || boundsTf_ != t->version() || boundsMeshId_ != m->id() ||
        boundsMeshVersion_ != m->version()) {
        bounds_ = TransformBounds(t->localToWorldMatrix(), m->bounds());
        boundsValid_ = true;
        boundsTf_ = t->version();
        boundsMeshId_ = m->id();
        boundsMeshVersion_ = m->version();
    }
    return bounds_;
}

void MeshRenderer::Register() {
    TypeRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("sharedMaterials", &MeshRenderer::sharedMaterials)
        .Field("castShadows", &MeshRenderer::castShadows);
}

}  // namespace engine
