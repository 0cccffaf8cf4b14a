#include "game/player/ItemPicker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/base/Item.h"
#include "game/enums/Layers.h"
#include "game/player/Inventory.h"

void ItemPicker::Awake() {
    inventory = engine::FindObjectOfType<Inventory>();
    Singleton<EventManager>::Instance()->OnStatsCalculated.AddListener(
        this, [this] { pickRange = A::GS()->PLAYER_Range; });
}

void ItemPicker::Start() { pickRange = A::GS()->PLAYER_Range; }

void ItemPicker::Update() {
    const std::vector<engine::Collider*> inReach =
        engine::Physics::OverlapSphere(tf()->position(), pickRange, Layers::ItemMask);
    for (engine::Collider* c : inReach) {
        Item* item = c->gameObject()->GetComponent<Item>();
        if (item && item->touchedGround) PickUpItem(item);
    }
    EventManager* hub = Singleton<EventManager>::Instance();
    if (!inReach.empty() && Room() <= 0)
        hub->OnInventoryFull.Invoke();
    else
        hub->OnInventroyNotFull.Invoke();
}

void ItemPicker::PickUpItem(Item* item) {
    // Checked per item, because the inventory counts an item before its flight starts and one
    // sweep may find several.
    if (inventory && Room() > 0) inventory->AddItemWithMotion(item);
}

int ItemPicker::Room() const {
    const int held = inventory ? int(inventory->items.size()) : 0;
    return A::GS()->PLAYER_Capacity - held;
}

void ItemPicker::Register() { engine::TypeRegistry::Register<ItemPicker>("ItemPicker"); }
