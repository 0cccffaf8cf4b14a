#include "engine/render/RenderTypes.h"

#include <algorithm>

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

    // resources/PATH.json: {"type": "Mesh", "vertices": [[x, y, z], ...], "triangles": [i, ...]}
    // or "subMeshes": [[i, ...], ...] instead of "triangles"; "uv", "normals", "colors" optional
    // (one per vertex); normals are computed when left out.
    Assets::RegisterType<Mesh>("Mesh", [](const nlohmann::json& doc, AssetReader& reader) -> std::shared_ptr<Mesh> {
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (it.key() != "type" && it.key() != "vertices" && it.key() != "triangles" && it.key() != "subMeshes" &&
                it.key() != "uv" && it.key() != "normals" && it.key() != "colors") {
                reader.Fail(it.key(), "a mesh has no field '" + it.key() + "'", ContentError::Kind::UnknownField);
                return nullptr;
            }
        auto mesh = std::make_shared<Mesh>(reader.path().substr(reader.path().find_last_of('/') + 1));
        std::vector<Vector3> vertices;
        if (!doc.contains("vertices")) {
            reader.Fail("vertices", "a mesh needs its vertices", ContentError::Kind::Malformed);
            return nullptr;
        }
        if (!reader.Read(doc["vertices"], vertices, "vertices")) return nullptr;
        mesh->setVertices(std::move(vertices));
        std::vector<std::vector<int>> subMeshes;
        if (doc.contains("triangles") == doc.contains("subMeshes")) {
            reader.Fail("triangles", "a mesh needs either \"triangles\" or \"subMeshes\"", ContentError::Kind::Malformed);
            return nullptr;
        }
        if (doc.contains("triangles")) {
            subMeshes.emplace_back();
            if (!reader.Read(doc["triangles"], subMeshes[0], "triangles")) return nullptr;
        } else if (!reader.Read(doc["subMeshes"], subMeshes, "subMeshes")) {
            return nullptr;
        }
        mesh->setSubMeshCount(std::max(1, int(subMeshes.size())));
        for (size_t i = 0; i < subMeshes.size(); ++i) {
            const std::string field = doc.contains("triangles") ? "triangles" : "subMeshes[" + std::to_string(i) + "]";
            if (subMeshes[i].size() % 3 != 0) {
                reader.Fail(field, "the index count is not a multiple of three");
                return nullptr;
            }
            for (size_t k = 0; k < subMeshes[i].size(); ++k)
                if (subMeshes[i][k] < 0 || subMeshes[i][k] >= mesh->vertexCount()) {
                    reader.Fail(field + "[" + std::to_string(k) + "]",
                                "index " + std::to_string(subMeshes[i][k]) + " is outside the " +
                                    std::to_string(mesh->vertexCount()) + " vertices");
                    return nullptr;
                }
            mesh->SetTriangles(std::move(subMeshes[i]), int(i));
        }
        auto perVertex = [&](const char* key, auto& values, auto set) {
            if (!doc.contains(key)) return true;
            if (!reader.Read(doc[key], values, key)) return false;
            if (int(values.size()) != mesh->vertexCount())
                return reader.Fail(key, "expected one per vertex (" + std::to_string(mesh->vertexCount()) + "), got " +
                                            std::to_string(values.size()));
            set(std::move(values));
            return true;
        };
        std::vector<Vector2> uv;
        std::vector<Vector3> normals;
        std::vector<Color> colors;
        if (!perVertex("uv", uv, [&](auto v) { mesh->setUv(std::move(v)); })) return nullptr;
        if (!perVertex("normals", normals, [&](auto v) { mesh->setNormals(std::move(v)); })) return nullptr;
        if (!perVertex("colors", colors, [&](auto v) { mesh->setColors(std::move(v)); })) return nullptr;
        if (normals.empty() && !doc.contains("normals")) mesh->RecalculateNormals();
        return mesh;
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
