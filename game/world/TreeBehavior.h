// A tree: a destructible object whose hit points grow with the level index, whose leaves take
// another colour from level 5 on, and which wobbles briefly on every hit.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "game/world/DestructibleObj.h"

namespace engine {
class Material;
}

class TreeBehavior : public DestructibleObj {
public:
    static void Register();  // its fields, for content

    TreeBehavior() {
        hitSound = "Audio/Chop";
        breakSound = "Audio/TreeFall";
    }

    // The candidate leaf colours: every material of "Trees/TreeMaterials", loaded at start.
    std::vector<std::shared_ptr<engine::Material>> leafMaterials;

    void Start() override;
    void ScriptStart() override;
    void TakeDamage(float damage) override;

    // Puts mat into every renderer slot whose material name contains "LeafMat", on the intact
    // model and on the pieces still attached.
    void ChangeMaterial(const std::shared_ptr<engine::Material>& mat);

private:
    engine::Routine Wobble(float damage);
};
