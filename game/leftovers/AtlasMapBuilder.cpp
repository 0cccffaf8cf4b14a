#include "game/leftovers/AtlasMapBuilder.h"

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Mesh.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/SpriteTexture.h"
#include "game/base/A.h"
#include "game/leftovers/LevelTile.h"
#include "game/leftovers/PieceMesh.h"
#include "toolkit/Msh.h"

namespace {

// Each corner's quarter, in map (x, y-down) steps: LF, RF, RB, LB.
constexpr std::array<Vector2Int, 4> kCornerDir{{{-1, 1}, {1, 1}, {1, -1}, {-1, -1}}};
// The first side a corner looks at (where an empty tile's notch piece takes its colour from).
constexpr std::array<Vector2Int, 4> kCornerSide{{{-1, 0}, {0, 1}, {1, 0}, {0, -1}}};

using ColorKey = std::tuple<float, float, float, float>;

}  // namespace

bool AtlasMapBuilder::CheckFields(FieldProblem& problem) const {
    auto bad = [&](const char* field, std::string message) {
        problem = {field, std::move(message)};
        return false;
    };
    if (int(levels.size()) > kMaxLevels)
        return bad("levels", "at most " + std::to_string(kMaxLevels) + " maps");
    for (int l : levels)
        if (l < 1) return bad("levels", "map numbers count from 1, got " + std::to_string(l));
    if (columns < 1) return bad("columns", "expected 1 or more");
    if (!(gap >= 0)) return bad("gap", "expected 0 or more");
    if (!(height > 0)) return bad("height", "expected a height above 0");
    return true;
}

void AtlasMapBuilder::Start() {
    FieldProblem problem;
    if (!CheckFields(problem)) {  // set from code: content is checked as it loads
        engine::Log::Error("AtlasMapBuilder '" + go()->name() + "', field '" + problem.field +
                           "': " + problem.message);
        return;
    }
    if (!atlas) {
        engine::Log::Error("AtlasMapBuilder '" + go()->name() + "' has no atlas");
        return;
    }
    std::vector<int> wanted = levels;
    if (wanted.empty())
        for (int l = 1; l <= kMaxLevels; ++l) wanted.push_back(l);  // until the atlas runs out

    // Maps of a row stand side by side along x; rows go towards the camera (-z).
    float rowX = 0, rowZ = 0, rowDepth = 0;
    int inRow = 0;
    std::map<ColorKey, PieceMesh> pieces;
    PieceMesh plates;
    for (int level : wanted) {
        Vector2Int size;
        auto colors = A::TexGetLevelColors(*atlas, borderCol, level, size);
        if (!colors) {
            if (levels.empty()) break;
            engine::Log::Warning("AtlasMapBuilder '" + go()->name() + "': the atlas has no map " +
                                 std::to_string(level));
            continue;
        }
        if (inRow == columns) {
            rowZ -= rowDepth + gap;
            rowX = 0;
            rowDepth = 0;
            inRow = 0;
        }
        const Vector3 origin{rowX, 0, rowZ};  // the map's top-left corner
        auto colorAt = [&](int x, int y) {
            return (*colors)[size_t(A::TexGetIdx(x, y, size.x, size.y))];
        };
        const std::vector<LevelTile> tiles = A::TexGetTiles(*colors, size, emptyCol, isCorner);
        for (const LevelTile& t : tiles) {
            const Vector3 centre =
                origin + Vector3{float(t.pos.x) + 0.5f, 0, -(float(t.pos.y) + 0.5f)};
            if (t.isBody()) {
                const Color c = colorAt(t.pos.x, t.pos.y);
                PieceMesh& mesh = pieces[{c.r, c.g, c.b, c.a}];
                mesh.AddPrism(centre, 0.5f, height, 12);
                for (int k = 0; k < 4; ++k)
                    if (t.corner(k)) {
                        const Vector2Int d = kCornerDir[size_t(k)];
                        mesh.AddBox(
                            centre + Vector3{0.25f * float(d.x), height / 2, -0.25f * float(d.y)},
                            {0.5f, height, 0.5f});
                    }
            } else {
                for (int k = 0; k < 4; ++k)
                    if (t.corner(k)) {
                        const Vector2Int d = kCornerDir[size_t(k)], s = kCornerSide[size_t(k)];
                        const Color c = colorAt(t.pos.x + s.x, t.pos.y + s.y);
                        pieces[{c.r, c.g, c.b, c.a}].AddBox(
                            centre + Vector3{0.375f * float(d.x), height / 2, -0.375f * float(d.y)},
                            {0.25f, height, 0.25f});
                    }
            }
        }
        if (plateMaterial)
            plates.AddBox(origin + Vector3{float(size.x) / 2, -0.05f, -float(size.y) / 2},
                          {float(size.x) + 0.6f, 0.1f, float(size.y) + 0.6f});
        ++mapsBuilt_;
        tilesBuilt_ += int(tiles.size());
        rowX += float(size.x) + gap;
        rowDepth = std::max(rowDepth, float(size.y));
        ++inRow;
    }

    auto attach = [&](const PieceMesh& p, const char* name,
                      std::shared_ptr<engine::Material> material) {
        engine::GameObject* child = engine::GameObject::Create(name, go()->scene());
        child->transform()->SetParent(tf(), false);
        child->AddComponent<engine::MeshRenderer>(std::move(material));
        auto mesh = std::make_shared<engine::Mesh>();
        Msh::VsTsRn2(*mesh, p.vs, p.ts);
        Msh::Attach(mesh, child);
    };
    const auto lit = *engine::Material::ShaderFromName("Lit/Flat");
    for (const auto& [key, p] : pieces) {
        const auto [r, g, b, a] = key;
        attach(p, "Tiles", std::make_shared<engine::Material>(lit, Color(r, g, b, a), "Tile"));
    }
    if (!plates.empty()) attach(plates, "Plates", plateMaterial);
}

void AtlasMapBuilder::Register() {
    engine::TypeRegistry::Register<AtlasMapBuilder>("AtlasMapBuilder")
        .Field("atlas", &AtlasMapBuilder::atlas)
        .Field("borderCol", &AtlasMapBuilder::borderCol)
        .Field("emptyCol", &AtlasMapBuilder::emptyCol)
        .Field("isCorner", &AtlasMapBuilder::isCorner)
        .Field("levels", &AtlasMapBuilder::levels)
        .Field("columns", &AtlasMapBuilder::columns)
        .Field("gap", &AtlasMapBuilder::gap)
        .Field("height", &AtlasMapBuilder::height)
        .Field("plateMaterial", &AtlasMapBuilder::plateMaterial);
}
