#include "game/economy/Sell.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Item.h"
#include "game/player/Player.h"

void Sell::Awake() { Player::sell = this; }

void Sell::SellItem(Item* /*item*/) {}

void Sell::Register() { engine::TypeRegistry::Register<Sell>("Sell").Field("Seller", &Sell::Seller); }
