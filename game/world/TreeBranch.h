// A branch that waits attached to its tree until Drop lets it fall; on its first "Ground"
// contact it turns into a wood item with a puff of dust.
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"

class Item;

class TreeBranch : public MB {
public:
    static void Register();  // its fields, for content

    bool touchedGround = false;
    engine::Ref<Item> dropItem;  // "Wood", loaded at start

    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // Detaches the branch (keeping its world placement) and gives it a body that falls.
    void Drop();
};
