#include "game/base/Player.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "game/base/EventManager.h"
#include "game/economy/Sell.h"
#include "game/economy/Shop.h"
#include "game/enums/Tags.h"
#include "game/player/Inventory.h"
#include "game/ship/Ship.h"
#include "game/ship/ShipBuilder.h"

void Player::Awake() {
    inventory = go()->GetComponent<Inventory>();
    shipBuilder = go()->GetComponent<ShipBuilder>();
}

void Player::Start() {
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnShipSpawn.AddListener(this, [this](Ship* spawned) { ship = spawned; });
    hub->OnBuildFinished.AddListener(this, [this](Ship* finished) { EmptyStackInto(finished); });
}

void Player::OnTriggerStay(engine::Collider& other) {
    // A bare marker (a rival, a test stand-in) has no stack to feed the zones from.
    if (!inventory) return;
    // With no ship on the level nothing leaves the stack: there is nowhere for it to fly.
    if (other.CompareTag(Tags::Build) && shipBuilder && ship)
        shipBuilder->BuildItem(inventory->GetBuildableItemFromTop(), ship.get());
    if (other.CompareTag(Tags::Sell) && !inventory->items.empty() && sell)
        sell->SellItem(inventory->GetSellableItemFromTop());
}

void Player::OnTriggerEnter(engine::Collider& other) {
    if (other.CompareTag(Tags::Shop) && shop) shop->OpenShop();
}

void Player::OnTriggerExit(engine::Collider& other) {
    if (other.CompareTag(Tags::Shop) && shop) shop->CloseShop();
}

// The loop ends because GetItemFromTop erases one entry per call, even one whose item is gone.
void Player::EmptyStackInto(Ship* finished) {
    if (!inventory || !shipBuilder) return;
    while (!inventory->items.empty()) shipBuilder->BuildItem(inventory->GetItemFromTop(), finished);
}

Ship* Player::CurrentShip() const { return ship.get(); }

void Player::Register() { engine::TypeRegistry::Register<Player>("Player").Base<Character>(); }
