/*
 * Gathers the rendering types' own Register calls behind one function, material and mesh ahead of
 * the components, so a caller needs none of their headers.
 */
#include "engine/render/RenderTypes.h"

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderTypes() {
    Material::Register();
    Mesh::Register();
    Camera::Register();
    Light::Register();
    MeshFilter::Register();
    MeshRenderer::Register();
    ParticleSystem::Register();
}

}  // namespace engine
