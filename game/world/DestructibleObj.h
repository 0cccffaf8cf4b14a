// Something the axe can cut or mine (ore rocks directly, trees through TreeBehavior): hit
// points split into equal bands that each drop one item, and pre-cut pieces that break off in
// proportion to the damage taken, fall under physics and shrink away.
//
// Expected hierarchy: this component on the root; WholePart a child with the intact model's
// renderers and a collider tagged "Destructible"; DestructilbePart a child whose grandchildren
// are the pieces, each with a renderer and a mesh collider (switched off here at start).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Transform;
}
class Item;

class DestructibleObj : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::Transform> DestructilbePart;  // groups of pieces
    engine::Ref<engine::Transform> WholePart;         // the intact model the axe hits
    int maxHp = 100;
    engine::Ref<Item> dropItem;  // the template dropped at each threshold
    int TotalDropCount = 1;      // equal hit-point bands, one drop each
    int shatterMassMultiplier = 1;
    int damping = 0;  // linear drag of a released piece
    // Every blow of the axe, and the blow that breaks it (trees: "Audio/Chop", "Audio/TreeFall").
    std::string hitSound = "Audio/Clink";
    std::string breakSound = "Audio/RockBreak";

    int maxPartCount = 0;  // pieces found at start
    float currentHP = 0;
    std::vector<engine::Ref<engine::Transform>> allParts;  // not yet released, hierarchy order
    std::vector<float> dropThreshHolds;                    // not yet passed, ascending

    void Start() override;  // runs ScriptStart through its virtual slot

    virtual void ScriptStart();
    virtual void TakeDamage(float damage);
    virtual void ItemDrop(int Amount, Item* item);
    void Shatter(int num);  // releases up to num further pieces
    // No piece left to release or no hit point left: the axe can no longer hit it.
    bool Broken() const { return allParts.empty() || currentHP <= 0; }

    // The blow that breaks it shakes the camera briefly, so the break is felt.
    static constexpr float kBreakShakeSeconds = 0.25f;
    static constexpr float kBreakShakeMagnitude = 0.18f;  // world units

private:
    void SwapWholeForPieces();
    unsigned hitCount_ = 0;
};
