#include "engine/render/RenderTypes.h"

#include "engine/mesh/MeshTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderTypes() {
    Material::Register();
    RegisterMeshTypes();  // the mesh and MeshFilter, which the renderer draws
    Camera::Register();
    Light::Register();
    MeshRenderer::Register();
    ParticleSystem::Register();
}

}  // namespace engine
