#include "game/ship/ShipBuilder.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Item.h"
#include "game/ship/Ship.h"

void ShipBuilder::BuildItem(Item* /*item*/, Ship* /*ship*/) {}

void ShipBuilder::Delay() {}

void ShipBuilder::Register() { engine::TypeRegistry::Register<ShipBuilder>("ShipBuilder").Field("time", &ShipBuilder::time); }
