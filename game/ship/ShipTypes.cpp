/*
 * Gathers the ship types' own registration functions into one call, so a further ship type is
 * added to this list.
 */
#include "game/ship/ShipTypes.h"

#include "game/ship/Dunz.h"
#include "game/ship/FloatState.h"
#include "game/ship/Floater.h"
#include "game/ship/Ship.h"
#include "game/ship/ShipBuilder.h"
#include "game/ship/ShipToWater.h"

void RegisterShipTypes() {
    RegisterFloatState();
    Ship::Register();
    ShipBuilder::Register();
    ShipToWater::Register();
    Floater::Register();
    Dunz::Register();
}
