// On the character: flies delivered items into the ship in arcs and shows the parts they pay for.
#pragma once

#include "game/core/MB.h"

class Item;
class Ship;

class ShipBuilder : public MB {
public:
    float time = 0.4f;  // flight duration of items in flight, read every frame

    // Consumes one delivered item; a missing item is ignored.
    void BuildItem(Item* item, Ship* ship);
    // The flight duration for a new delivery.
    void Delay();

    static void Register();  // its fields, for content
};
