// The stack of items on the character's back: columns of 20 slots, 0.25 apart, the first 1 unit
// up, each further column 0.4 units back. Index 0 is the bottom (oldest).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/core/MB.h"
#include "toolkit/Types.h"

class Item;

class Inventory : public MB {
public:
    std::vector<engine::Ref<Item>> items;

    // The local position of stack index i.
    static Vector3 Slot(int i) { return {0, 1 + 0.25f * float(i % 20), -0.5f - 0.4f * float(i / 20)}; }

    // Appends the item and flies it into its slot.
    void AddItemWithMotion(Item* item);
    // Every item into the slot of its current index.
    void UpdateItemPositions();
    // The first gold from the bottom, detached; null when there is none.
    Item* GetSellableItemFromTop();
    // The topmost item that is not gold, detached; null when there is none.
    Item* GetBuildableItemFromTop();
    // The top item whatever its kind, detached; the stack must not be empty.
    Item* GetItemFromTop();

    static void Register();  // its fields, for content
};
