#include "game/ship/ShipTypes.h"

#include "game/ship/Ship.h"

void RegisterShipTypes() { Ship::Register(); }
