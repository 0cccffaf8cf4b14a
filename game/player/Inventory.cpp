#include "game/player/Inventory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/player/Item.h"
#include "toolkit/M.h"
#include "toolkit/V3.h"

void Inventory::AddItemWithMotion(Item* item) {
    if (!item) return;
    items.emplace_back(item);
    StartRoutine(FlyToSlotCor(engine::Ref<Item>(item), int(items.size()) - 1));
}

engine::Routine Inventory::FlyToSlotCor(engine::Ref<Item> item, int slot) {
    item->Deactivate();
    for (float t = 0; t < kFlightTime; t += DT()) {
        // Taken out by a zone while still flying: it belongs to the zone now.
        if (!item || !Holds(item.get())) co_return;
        engine::Transform* itf = item->transform();
        itf->setPosition(V3::Lerp(itf->position(), tf()->position() + Vector3::up(), M::Clamp01(DT() * 10)));
        co_await engine::NextFrame{};
    }
    if (!item || !Holds(item.get())) co_return;
    engine::Transform* itf = item->transform();
    itf->SetParent(tf(), true);
    itf->SetLocalPositionAndRotation(Slot(slot), Quaternion::identity());
}

void Inventory::UpdateItemPositions() {
    for (size_t i = 0; i < items.size(); ++i)
        if (Item* item = items[i].get())
            item->transform()->SetLocalPositionAndRotation(Slot(int(i)), Quaternion::identity());
}

Item* Inventory::GetSellableItemFromTop() {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] && items[i]->type == ItemType::Gold) return TakeOut(i, true);
    return nullptr;
}

Item* Inventory::GetBuildableItemFromTop() {
    for (size_t i = items.size(); i-- > 0;)
        if (items[i] && items[i]->type != ItemType::Gold) return TakeOut(i, true);
    return nullptr;
}

Item* Inventory::GetItemFromTop() {
    if (items.empty()) return nullptr;
    return TakeOut(items.size() - 1, false);
}

Item* Inventory::TakeOut(size_t index, bool relay) {
    Item* item = items[index].get();
    items.erase(items.begin() + std::ptrdiff_t(index));
    if (item) item->transform()->SetParent(nullptr, true);
    if (relay) UpdateItemPositions();
    return item;
}

bool Inventory::Holds(const Item* item) const {
    for (const auto& held : items)
        if (held.get() == item) return true;
    return false;
}

void Inventory::Register() { engine::TypeRegistry::Register<Inventory>("Inventory"); }
