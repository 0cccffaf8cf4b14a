#include "game/economy/Shop.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Player.h"

void Shop::Awake() { Player::shop = this; }

void Shop::OpenShop() {}

void Shop::CloseShop() {}

void Shop::Register() { engine::TypeRegistry::Register<Shop>("Shop").Field("ShopUI", &Shop::ShopUI); }
