#include "toolkit/PrimitiveShape.h"

#include <algorithm>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Mesh.h"
#include "toolkit/Msh.h"

namespace {

// Keeps the digits of small values: -1e-7 would come out of std::to_string as -0.000000, which
// hides what is wrong.
std::string Text(float v) { return nlohmann::json(v).dump(); }

}  // namespace

namespace {

// Scenery shapes with the same fields share one mesh: they draw in one batch, and the hulls of
// colliders made from it are built once for all of them (a tree's pieces, every log).
std::map<std::vector<float>, std::weak_ptr<engine::Mesh>>& SharedMeshes() {
    // Weak pointers, so the table keeps no mesh alive: one goes away with the last component that
    // holds it, and only its expired entry stays behind.
    static std::map<std::vector<float>, std::weak_ptr<engine::Mesh>> meshes;
    return meshes;
}

}  // namespace

void PrimitiveShape::Fill(engine::Mesh& m) const {
    switch (type) {
        case PrimitiveShapeType::Box:
            Msh::Box(m, boxSize);
            break;
        case PrimitiveShapeType::Cone:
            Msh::Cone(m, coneVertices, coneRadius1, coneRadius2, coneDepth, isVertexNormal);
            break;
        case PrimitiveShapeType::Cylinder:
            Msh::Cone(m, cylinderVertices, cylinderRadius, cylinderRadius, cylinderDepth,
                      isVertexNormal);
            break;
        case PrimitiveShapeType::UvSphere:
            Msh::UvSphere(m, uvSphereSegments, uvSphereRings, uvSphereRadius, isVertexNormal);
            break;
        case PrimitiveShapeType::IcoSphere:
            Msh::IcoSphere(m, icoSphereSubdivisions, icoSphereRadius);
            break;
        case PrimitiveShapeType::Torus:
            Msh::Torus(m, torusMajorSegments, torusMinorSegments, torusMajorRadius,
                       torusMinorRadius, isVertexNormal);
            break;
    }
    Msh::UpdTf(m, t);
}

void PrimitiveShape::Build() {
    built_ = Fingerprint();
    if (rebuildEveryFrame) {
        // Tuned while the game runs: a mesh of its own, rebuilt in place.
        if (sharesMesh_) mesh.reset();
        sharesMesh_ = false;
        Msh::Init(mesh, gameObject());
        Fill(*mesh);
        return;
    }
    auto& meshes = SharedMeshes();
    std::weak_ptr<engine::Mesh>& slot = meshes[built_];
    std::shared_ptr<engine::Mesh> shared = slot.lock();
    if (!shared) {
        shared = std::make_shared<engine::Mesh>();
        Fill(*shared);
        slot = shared;
        if (meshes.size() > 4096)
            std::erase_if(meshes, [](const auto& e) { return e.second.expired(); });
    }
    mesh = shared;
    sharesMesh_ = true;
    Msh::Attach(mesh, gameObject());
}

void PrimitiveShape::BuildIfChanged() {
    // Covers the first call, when there is no mesh yet; after that only a changed field costs a
    // build.
    if (!mesh || Fingerprint() != built_) Build();
}

std::vector<float> PrimitiveShape::Fingerprint() const {
    return {float(type),
            float(isVertexNormal),
            t.t.x,
            t.t.y,
            t.t.z,
            t.r.x,
            t.r.y,
            t.r.z,
            t.s.x,
            t.s.y,
            t.s.z,
            boxSize.x,
            boxSize.y,
            boxSize.z,
            float(cylinderVertices),
            cylinderRadius,
            cylinderDepth,
            float(coneVertices),
            coneRadius1,
            coneRadius2,
            coneDepth,
            float(uvSphereSegments),
            float(uvSphereRings),
            uvSphereRadius,
            float(icoSphereSubdivisions),
            icoSphereRadius,
            float(torusMajorSegments),
            float(torusMinorSegments),
            torusMajorRadius,
            torusMinorRadius};
}

void PrimitiveShape::Register() {
    using engine::TypeRegistry;
    TypeRegistry::RegisterEnum<PrimitiveShapeType>("PrimitiveShapeType",
                                                   {{"Box", PrimitiveShapeType::Box},
                                                    {"Cone", PrimitiveShapeType::Cone},
                                                    {"Cylinder", PrimitiveShapeType::Cylinder},
                                                    {"UvSphere", PrimitiveShapeType::UvSphere},
                                                    {"IcoSphere", PrimitiveShapeType::IcoSphere},
                                                    {"Torus", PrimitiveShapeType::Torus}});
    TypeRegistry::Register<PrimitiveShape>("PrimitiveShape")
        .Field("type", &PrimitiveShape::type)
        .Field("isVertexNormal", &PrimitiveShape::isVertexNormal)
        .Field("t", &PrimitiveShape::t)
        .Field("boxSize", &PrimitiveShape::boxSize)
        .Field("cylinderVertices", &PrimitiveShape::cylinderVertices)
        .Field("cylinderRadius", &PrimitiveShape::cylinderRadius)
        .Field("cylinderDepth", &PrimitiveShape::cylinderDepth)
        .Field("coneVertices", &PrimitiveShape::coneVertices)
        .Field("coneRadius1", &PrimitiveShape::coneRadius1)
        .Field("coneRadius2", &PrimitiveShape::coneRadius2)
        .Field("coneDepth", &PrimitiveShape::coneDepth)
        .Field("uvSphereSegments", &PrimitiveShape::uvSphereSegments)
        .Field("uvSphereRings", &PrimitiveShape::uvSphereRings)
        .Field("uvSphereRadius", &PrimitiveShape::uvSphereRadius)
        .Field("icoSphereSubdivisions", &PrimitiveShape::icoSphereSubdivisions)
        .Field("icoSphereRadius", &PrimitiveShape::icoSphereRadius)
        .Field("torusMajorSegments", &PrimitiveShape::torusMajorSegments)
        .Field("torusMinorSegments", &PrimitiveShape::torusMinorSegments)
        .Field("torusMajorRadius", &PrimitiveShape::torusMajorRadius)
        .Field("torusMinorRadius", &PrimitiveShape::torusMinorRadius)
        .Field("rebuildEveryFrame", &PrimitiveShape::rebuildEveryFrame);
}

bool PrimitiveShape::CheckFields(FieldProblem& problem) const {
    const std::pair<const char*, int> counts[] = {
        {"cylinderVertices", cylinderVertices},     {"coneVertices", coneVertices},
        {"uvSphereSegments", uvSphereSegments},     {"uvSphereRings", uvSphereRings},
        {"torusMajorSegments", torusMajorSegments}, {"torusMinorSegments", torusMinorSegments},
    };
    for (auto [field, n] : counts)
        if (n < 0 || n > Msh::kMaxSegments) {
            problem = {field, "expected 0 to " + std::to_string(Msh::kMaxSegments) + ", got " +
                                  std::to_string(n)};
            return false;
        }
    if (icoSphereSubdivisions < 0 || icoSphereSubdivisions > Msh::kMaxSubdivisions) {
        problem = {"icoSphereSubdivisions", "expected 0 to " +
                                                std::to_string(Msh::kMaxSubdivisions) + ", got " +
                                                std::to_string(icoSphereSubdivisions)};
        return false;
    }
    const std::pair<const char*, float> sizes[] = {
        {"boxSize", std::min({boxSize.x, boxSize.y, boxSize.z})},
        {"cylinderRadius", cylinderRadius},
        {"cylinderDepth", cylinderDepth},
        {"coneRadius1", coneRadius1},
        {"coneRadius2", coneRadius2},
        {"coneDepth", coneDepth},
        {"uvSphereRadius", uvSphereRadius},
        {"icoSphereRadius", icoSphereRadius},
        {"torusMajorRadius", torusMajorRadius},
        {"torusMinorRadius", torusMinorRadius},
    };
    for (auto [field, v] : sizes)
        if (v < 0) {
            problem = {field, std::string("expected 0 or more, got ") + Text(v)};
            return false;
        }
    return true;
}
