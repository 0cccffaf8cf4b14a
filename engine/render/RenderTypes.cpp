#include "engine/render/RenderTypes.h"

#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterRenderTypes() {
    // resources/PATH.json: {"type": "Material", ...the material file's own keys}
    Assets::RegisterType<Material>("Material",
                                   [](const nlohmann::json& doc, AssetReader& reader) -> std::shared_ptr<Material> {
                                       nlohmann::json body = doc;
                                       body.erase("type");
                                       std::string error;
                                       auto m = Material::FromJson(body, &error);
                                       if (!m) {
                                           reader.Fail("", error);
                                           return nullptr;
                                       }
                                       if (m->name.empty()) {  // named after its file, like a loose one
                                           const std::string& p = reader.path();
                                           m->name = p.substr(p.find_last_of('/') + 1);
                                       }
                                       return m;
                                   });

    TypeRegistry::RegisterEnum<CameraClearFlags>("CameraClearFlags", {{"Skybox", CameraClearFlags::Skybox},
                                                                       {"SolidColor", CameraClearFlags::SolidColor},
                                                                       {"Depth", CameraClearFlags::Depth},
                                                                       {"Nothing", CameraClearFlags::Nothing}});
    TypeRegistry::Register<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);

    TypeRegistry::RegisterEnum<LightType>("LightType", {{"Directional", LightType::Directional}});
    TypeRegistry::Register<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);

    TypeRegistry::Register<MeshFilter>("MeshFilter").Field("sharedMesh", &MeshFilter::sharedMesh);
    TypeRegistry::Register<MeshRenderer>("MeshRenderer")
        .Field("sharedMaterials", &MeshRenderer::sharedMaterials)
        .Field("castShadows", &MeshRenderer::castShadows);

    TypeRegistry::Register<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    TypeRegistry::RegisterEnum<ParticleShape>(
        "ParticleShape",
        {{"Sphere", ParticleShape::Sphere}, {"Hemisphere", ParticleShape::Hemisphere}, {"Cone", ParticleShape::Cone}});
    TypeRegistry::RegisterEnum<ParticleStopAction>("ParticleStopAction", {{"None", ParticleStopAction::None},
                                                                           {"Disable", ParticleStopAction::Disable},
                                                                           {"Destroy", ParticleStopAction::Destroy}});
    TypeRegistry::Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startLifetimeSpread", &ParticleSystem::startLifetimeSpread)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSpeedSpread", &ParticleSystem::startSpeedSpread)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSizeSpread", &ParticleSystem::startSizeSpread)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("material", &ParticleSystem::material);
}

}  // namespace engine
