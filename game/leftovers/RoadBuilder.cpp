#include "game/leftovers/RoadBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/A.h"
#include "game/leftovers/PieceMesh.h"
#include "toolkit/Msh.h"

namespace {

engine::GameObject* MeshChild(engine::Transform* parent, const char* name,
                              std::shared_ptr<engine::Material> material) {
    engine::GameObject* go = engine::GameObject::Create(name, parent->gameObject()->scene());
    go->transform()->SetParent(parent, false);
    if (material) go->AddComponent<engine::MeshRenderer>(std::move(material));
    return go;
}

}  // namespace

bool RoadBuilder::CheckFields(FieldProblem& problem) const {
    auto bad = [&](const char* field, std::string message) {
        problem = {field, std::move(message)};
        return false;
    };
    if (n < 0 || n > kMaxSegments)
        return bad("n",
                   "expected 0 to " + std::to_string(kMaxSegments) + ", got " + std::to_string(n));
    if (int(dirs.size()) > kMaxSegments)
        return bad("dirs", "at most " + std::to_string(kMaxSegments) + " codes");
    if (staF < 0 || endF < 0) return bad(staF < 0 ? "staF" : "endF", "expected 0 or more");
    if (!(cellSize > 0)) return bad("cellSize", "expected a size above 0");
    if (!(width > 0)) return bad("width", "expected a width above 0");
    return true;
}

void RoadBuilder::Start() {
    FieldProblem problem;
    if (!CheckFields(problem)) {  // set from code: content is checked as it loads
        engine::Log::Error("RoadBuilder '" + go()->name() + "', field '" + problem.field +
                           "': " + problem.message);
        return;
    }
    datas_ = dirs.empty() ? A::RoadCreateDatas(n, staF, endF) : A::RoadDirs2Datas(dirs);

    std::vector<Vector3> points;
    points.reserve(datas_.size());
    for (const RoadData& d : datas_) points.push_back(Vector3(d.pos) * cellSize);
    auto strip = std::make_shared<engine::Mesh>();
    Msh::Road(*strip, false, points, Vector3::zero(), Vector2{width * cellSize, 0.08f * cellSize});
    Msh::Attach(strip, MeshChild(tf(), "Road", roadMaterial));

    PieceMesh dashes;
    for (const RoadData& d : datas_)
        dashes.AddBox(Vector3(d.pos) * cellSize + d.rot * Vector3{0, 0.1f * cellSize, 0},
                      Vector3{0.12f, 0.12f, 0.45f} * cellSize, d.rot);
    auto dashMesh = std::make_shared<engine::Mesh>();
    Msh::VsTsRn2(*dashMesh, dashes.vs, dashes.ts);
    Msh::Attach(dashMesh, MeshChild(tf(), "Dashes", dashMaterial));
}

void RoadBuilder::Register() {
    engine::TypeRegistry::Register<RoadBuilder>("RoadBuilder")
        .Field("dirs", &RoadBuilder::dirs)
        .Field("n", &RoadBuilder::n)
        .Field("staF", &RoadBuilder::staF)
        .Field("endF", &RoadBuilder::endF)
        .Field("cellSize", &RoadBuilder::cellSize)
        .Field("width", &RoadBuilder::width)
        .Field("roadMaterial", &RoadBuilder::roadMaterial)
        .Field("dashMaterial", &RoadBuilder::dashMaterial);
}
