// On the character: flies delivered items into the ship in arcs and shows the parts they pay
// for when they arrive. Deliveries in a quick run fly a little slower each, so a stack poured
// into the ship arrives as a stream rather than all at once.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/MB.h"

namespace engine {
class Transform;
}
class Item;
class Ship;

class ShipBuilder : public MB {
public:
    // A delivery's parts appear on the ship.
    static constexpr const char* kKnockSound = "Audio/Knock";

    float time = 0.4f;  // flight duration of items in flight, read every frame

    // Consumes one delivered item; a missing item is ignored.
    void BuildItem(Item* item, Ship* ship);
    // The flight duration for a new delivery.
    void Delay();

    const std::vector<engine::Ref<engine::Transform>>& builtParts() const { return BuiltParts; }

    static void Register();  // its fields, for content

private:
    // One item's flight: towards the ship's root, then onto the part it pays for.
    engine::Routine Fly(engine::Ref<Item> item, engine::Ref<Ship> ship, std::vector<engine::Ref<engine::Transform>> targets);

    std::vector<engine::Ref<engine::Transform>> BuiltParts;  // shown by this builder since the scene started
    float lastCalltime = 0;                                   // level time of the previous delivery
};
