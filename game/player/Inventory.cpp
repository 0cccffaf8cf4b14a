#include "game/player/Inventory.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Item.h"

void Inventory::AddItemWithMotion(Item* item) {
    if (item) items.emplace_back(item);
}

void Inventory::UpdateItemPositions() {}

Item* Inventory::GetSellableItemFromTop() { return nullptr; }

Item* Inventory::GetBuildableItemFromTop() { return nullptr; }

Item* Inventory::GetItemFromTop() {
    if (items.empty()) return nullptr;
    Item* top = items.back().get();
    items.pop_back();
    return top;
}

void Inventory::Register() { engine::TypeRegistry::Register<Inventory>("Inventory"); }
