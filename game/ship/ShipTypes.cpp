#include "game/ship/ShipTypes.h"

#include "game/ship/Ship.h"
#include "game/ship/ShipBuilder.h"

void RegisterShipTypes() {
    Ship::Register();
    ShipBuilder::Register();
}
