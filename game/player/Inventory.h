// The stack of items on the character's back: columns of 20 slots, 0.25 apart, the first 1 unit
// up, each further column 0.4 units back. Index 0 is the bottom (oldest), the last the top.
// Gold leaves from the bottom (the sell zone), everything else from the top (the build zone).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

class Item;

class Inventory : public MB {
public:
    std::vector<engine::Ref<Item>> items;  // items in flight included: they count already

    // The local position of stack index i.
    static Vector3 Slot(int i) {
        return {0, 1 + 0.25f * float(i % 20), -0.5f - 0.4f * float(i / 20)};
    }

    // Appends the item and flies it onto the back, into the slot of its index when it lands.
    // An item taken out while it flies is the zone's from then on: the flight lets it go.
    void AddItemWithMotion(Item* item);
    // Every item on the back into the slot of its current index (flying ones land there).
    void UpdateItemPositions();
    // The first gold from the bottom, detached, the rest re-laid; null when there is none.
    Item* GetSellableItemFromTop();
    // The topmost item that is not gold, detached, the rest re-laid; null when there is none.
    Item* GetBuildableItemFromTop();
    // The top item whatever its kind, detached; the rest keep their slots. Null when empty.
    Item* GetItemFromTop();

    static void Register();  // its fields, for content

    static constexpr float kFlightTime = 0.5f;
    // An item leaves the ground for the stack, a little higher per item already carried (up to 20).
    static constexpr const char* kPopSound = "Audio/Pop";
    static constexpr float kPopPitchStep = 0.02f;

private:
    engine::Routine FlyToSlotCor(engine::Ref<Item> item);
    Item* TakeOut(size_t index, bool relay);
    int IndexOf(const Item* item) const;  // -1 when not in the stack
};
