// The sell zone: gold taken off the stack is paid for at once through the event hub and flies
// to the seller, where it vanishes.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"

namespace engine {
class Transform;
}
class Item;

class Sell : public MB {
public:
    static constexpr float kFlightTime = 0.5f;   // seconds from the stack to the seller
    static constexpr float kAboveSeller = 2.0f;  // the flight ends this far above the seller

    engine::Transform* Seller = nullptr;  // sold items fly to 2 units above it

    void Awake() override;  // stores itself in Player::sell
    // Sells one item: the coins are credited at once, the item flies off and is destroyed.
    // A missing item is ignored.
    void SellItem(Item* item);

    static void Register();  // its fields, for content

private:
    engine::Routine Fly(engine::Ref<Item> item);
    Vector3 Target() const;  // where the flight ends
};
