// Draws the mesh of the MeshFilter beside it with one material per sub-mesh, and, when
// castShadows is on, a soft blob shadow under it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
class MeshFilter;

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(std::shared_ptr<Material> m) { sharedMaterials.push_back(std::move(m)); }
    ~MeshRenderer() override;
    static void Register();  // its fields, for content

    void OnEnable() override;
    void OnDisable() override;

    // Material i draws sub-mesh i; sub-meshes without one are not drawn, a null entry draws
    // in the error colour (magenta).
    std::vector<std::shared_ptr<Material>> sharedMaterials;
    bool castShadows = false;  // a blob shadow on the ground under the bounds

    Material* sharedMaterial() const {
        return sharedMaterials.empty() ? nullptr : sharedMaterials[0].get();
    }
    void setSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own copy of the first material (made on first use, so colour changes
    // touch no other renderer); null when it has none.
    Material* material();
    // Own copies of every material.
    std::vector<Material*> materials();

    const Mesh* mesh() const;  // from the MeshFilter; null when none
    // World-space box of the mesh's bounds (cached by transform and mesh version).
    Bounds bounds() const;

    static const std::vector<MeshRenderer*>& enabledRenderers();

private:
    std::vector<bool> ownCopy_;
    mutable Ref<MeshFilter> filter_;
    mutable bool boundsValid_ = false;
    mutable std::uint64_t boundsTf_ = 0, boundsMeshId_ = 0, boundsMeshVersion_ = 0;
    mutable Bounds bounds_;
};

// The world box around the 8 corners of b moved by m.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& b);

}  // namespace engine
