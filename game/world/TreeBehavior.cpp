#include "game/world/TreeBehavior.h"

#include <string>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/base/A.h"
#include "game/base/Player.h"
#include "game/data/ExtensionTypeCast.h"

using engine::Material;
using engine::MeshRenderer;
using engine::Quaternion;

namespace {

constexpr const char* kLeafMaterialsFolder = "Trees/TreeMaterials";
constexpr const char* kLeafFragment = "LeafMat";
constexpr float kWobbleSeconds = 0.2f;
constexpr float kWobbleDegreesPerDamage = 0.5f;

void SwapLeaves(MeshRenderer& r, const std::shared_ptr<Material>& mat) {
    // Works on a copy and writes it back only after a match, so a renderer without leaf slots is
    // left untouched.
    std::vector<std::shared_ptr<Material>> slots = r.sharedMaterials;
    bool changed = false;
    for (auto& slot : slots)
        if (slot && slot->name.find(kLeafFragment) != std::string::npos) {
            slot = mat;
            changed = true;
        }
    if (changed) r.sharedMaterials = std::move(slots);
}

}  // namespace

void TreeBehavior::Start() {
    leafMaterials.clear();
    std::vector<std::string> paths;
    engine::ContentError error;
    if (engine::Assets::ListAssets(kLeafMaterialsFolder, "Material", paths, error)) {
        for (const std::string& p : paths)
            if (auto m = engine::Assets::LoadShared<Material>(p))
                leafMaterials.push_back(std::move(m));
    } else {
        engine::Assets::Report(error);
    }
    ScriptStart();
}

void TreeBehavior::ScriptStart() {
    maxHp += I(Data::LevelIdx) * 100 / 4;  // 25 per level index (-25 before the first random pick)
    // Comes after the raise, so whatever the base works out from maxHp sees the new value.
    DestructibleObj::ScriptStart();
    const int level = I(Data::Level);
    if (level <= 4 || leafMaterials.empty()) return;
    // The colours repeat: with 3 materials, level 5 takes index 2, level 6 index 0 and level 7
    // index 1.
    ChangeMaterial(leafMaterials[size_t(level % int(leafMaterials.size()))]);
}

void TreeBehavior::ChangeMaterial(const std::shared_ptr<Material>& mat) {
    if (WholePart)
        for (MeshRenderer* r :
             WholePart->gameObject()->GetComponentsInChildren<MeshRenderer>(false))
            SwapLeaves(*r, mat);
    for (auto& piece : allParts)
        if (piece)
            if (auto* r = piece->gameObject()->GetComponent<MeshRenderer>()) SwapLeaves(*r, mat);
}

void TreeBehavior::TakeDamage(float damage) {
    DestructibleObj::TakeDamage(damage);
    StartRoutine(Wobble(damage));
}

engine::Routine TreeBehavior::Wobble(float damage) {
    const float amplitude = damage * kWobbleDegreesPerDamage;
    const Quaternion rest = tf()->rotation();
    Player* player = A::Player();
    // Tilted about the line from the player to the tree.
    const Vector3 axis =
        player ? tf()->position() - player->transform()->position() : Vector3::zero();
    float t = 0;
    while (t < kWobbleSeconds) {
        float s = 2 * t / kWobbleSeconds;
        if (s > 1) s = 2 - s;
        const float a = 3 * s * s - 2 * s * s * s;
        tf()->setRotation(Quaternion::AngleAxis(a * amplitude, axis) * rest);
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    tf()->setRotation(rest);
}

void TreeBehavior::Register() {
    engine::TypeRegistry::Register<TreeBehavior>("TreeBehavior").Base<DestructibleObj>();
}
