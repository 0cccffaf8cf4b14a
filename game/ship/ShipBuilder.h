// On the character: flies delivered items into the ship in arcs and shows the parts they pay
// for when they arrive. Deliveries in a quick run fly a little slower each, so a stack poured
// into the ship arrives as a stream rather than all at once.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"

namespace engine {
class Transform;
}
class Item;
class Ship;

class ShipBuilder : public MB {
public:
    // A delivery's parts appear on the ship.
    static constexpr const char* kKnockSound = "Audio/Knock";

    float time = kBaseFlightSeconds;  // flight duration of items in flight, read every frame

    // Consumes one delivered item; a missing item is ignored.
    void BuildItem(Item* item, Ship* ship);
    // The flight duration for a new delivery.
    void Delay();

    const std::vector<engine::Ref<engine::Transform>>& builtParts() const { return BuiltParts; }

    static void Register();  // its fields, for content

    static constexpr float kBaseFlightSeconds = 0.4f;  // a delivery after a pause flies this long
    static constexpr float kFlightStretch = 0.01f;     // added for each delivery of a quick run
    static constexpr float kRunGapSeconds = 0.5f;      // a longer gap ends the run
    static constexpr float kArcHeight = 10;            // the arc's control point above the midpoint
    static constexpr float kRetargetShare =
        0.3f;  // of the flight, spent heading for the ship's root

private:
    // One item's flight: towards the ship's root, then onto the part it pays for.
    engine::Routine Fly(engine::Ref<Item> item, engine::Ref<Ship> ship,
                        std::vector<engine::Ref<engine::Transform>> targets);

    std::vector<engine::Ref<engine::Transform>>
        BuiltParts;          // shown by this builder since the scene started
    float lastCalltime = 0;  // level time of the previous delivery
};
