// A resource dropped by a tree or an ore: it falls (pulled down harder than gravity alone so it
// lands briskly), lands on the ground, is caught by the character's pickup sphere and flies onto
// the stack; then it is sold (gold) or built into the ship (everything else).
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"
#include "game/enums/ItemType.h"

namespace engine {
class Rigidbody;
}

class Item : public MB {
public:
    ItemType type = ItemType::Wood;
    int price = 0;               // coins when sold: the tuning's sell price, taken at start
    bool touchedGround = false;  // set on the first "Ground" contact, never cleared

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

    // From now on only code moves it: kinematic, collider off.
    void Deactivate();

    static void Register();  // its fields, for content

    static constexpr float kExtraFall = 10;  // force units, world down, until grounded

private:
    engine::Ref<engine::Rigidbody> rb_;
};
