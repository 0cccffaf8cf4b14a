#include "game/player/Inventory.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/Item.h"
#include "toolkit/M.h"
#include "toolkit/V3.h"

void Inventory::AddItemWithMotion(Item* item) {
    if (!item) return;
    items.emplace_back(item);
    // A little higher for each item already carried: a growing stack is heard growing.
    engine::Audio::Play(kPopSound, 1,
                        1 + kPopPitchStep * float(std::min<size_t>(items.size() - 1, 20)));
    StartRoutine(FlyToSlotCor(engine::Ref<Item>(item)));
}

engine::Routine Inventory::FlyToSlotCor(engine::Ref<Item> item) {
    if (!item) co_return;
    item->Deactivate();
    for (float t = 0; t < kFlightTime; t += DT()) {
        // Taken out by a zone while still flying: it belongs to the zone now.
        if (!item || IndexOf(item.get()) < 0) co_return;
        engine::Transform* itf = item->transform();
        itf->setPosition(
            V3::Lerp(itf->position(), tf()->position() + Vector3::up(), M::Clamp01(DT() * 10)));
        co_await engine::NextFrame{};
    }
    if (!item) co_return;
    // The slot of its index now: items below it may have left while it flew.
    const int slot = IndexOf(item.get());
    if (slot < 0) co_return;
    engine::Transform* itf = item->transform();
    itf->SetParent(tf(), true);
    itf->SetLocalPositionAndRotation(Slot(slot), Quaternion::identity());
}

void Inventory::UpdateItemPositions() {
    // Items still flying are left to their flight, which ends in the slot of their index then:
    // laid out now, relative to no parent, they would jump to the middle of the island.
    for (size_t i = 0; i < items.size(); ++i)
        if (Item* item = items[i].get(); item && item->transform()->parent() == tf())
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

int Inventory::IndexOf(const Item* item) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == item) return int(i);
    return -1;
}

void Inventory::Register() { engine::TypeRegistry::Register<Inventory>("Inventory"); }
