/*
 * Registers the economy's components by calling each one's own Register.
 */
#include "game/economy/EconomyTypes.h"

#include "game/economy/CanvasZone.h"
#include "game/economy/Sell.h"
#include "game/economy/Shop.h"

void RegisterEconomyTypes() {
    Sell::Register();
    Shop::Register();
    CanvasZone::Register();
}
