// The character's pickup sphere: every frame, in every game state, grounded items within
// reach fly onto the stack while there is room, and the full-stack warning is told whether
// to show (an item in reach and no room) or to hide (anything else).
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"

class Inventory;
class Item;

class ItemPicker : public MB {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    // Stacks the item when there is room; otherwise nothing.
    void PickUpItem(Item* item);

    float PickRange() const { return pickRange; }

    static void Register();  // its fields, for content

private:
    int Room() const;  // capacity minus what is stacked or flying to the stack

    engine::Ref<Inventory> inventory;
    float pickRange = 0;
};
