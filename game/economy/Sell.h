// The sell zone: gold taken off the stack is paid for at once through the event hub and flies
// to the seller, where it vanishes.
#pragma once

#include "game/core/MB.h"

namespace engine {
class Transform;
}
class Item;

class Sell : public MB {
public:
    engine::Transform* Seller = nullptr;  // sold items fly to 2 units above it

    void Awake() override;  // stores itself in Player::sell
    // Sells one item; a missing item is ignored.
    void SellItem(Item* item);

    static void Register();  // its fields, for content
};
