#include "game/ship/Ship.h"

#include "engine/core/TypeRegistry.h"

void Ship::Register() {
    engine::TypeRegistry::Register<Ship>("Ship")
        .Field("ItemToPartRatio", &Ship::ItemToPartRatio)
        .Field("playerSeat", &Ship::playerSeat)
        .Field("depthMasktf", &Ship::depthMasktf);
}
