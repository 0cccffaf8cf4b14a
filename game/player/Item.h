// A resource dropped by a tree or an ore: it falls, lands on the ground, is caught by the
// character's pickup sphere and flies onto the stack; sold (gold) or built into the ship.
#pragma once

#include "engine/core/Object.h"
#include "game/core/MB.h"
#include "game/enums/ItemType.h"

namespace engine {
class Rigidbody;
}

class Item : public MB {
public:
    ItemType type = ItemType::Wood;
    int price = 0;               // coins when sold: the tuning's sell price, taken at start
    bool touchedGround = false;  // set on the first "Ground" contact, never cleared

    // From now on only code moves it: kinematic, collider off.
    void Deactivate();

    static void Register();  // its fields, for content

private:
    engine::Ref<engine::Rigidbody> rb_;
};
