// The player's character: what A::Player() finds in the scene, and the link between the
// character and the island's zones. Standing in "Build" feeds the ship one non-gold item per
// physics step, standing in "Sell" feeds the sell zone one gold item per step, and entering or
// leaving "Shop" opens or closes the upgrade panel. The zones themselves carry no logic for
// this; the sell and shop zones only store themselves in the statics below.
#pragma once

#include "engine/core/Object.h"
#include "game/base/Character.h"

class Inventory;
class Sell;
class Ship;
class ShipBuilder;
class Shop;

class Player : public Character {
public:
    static void Register();  // its fields, for content

    static inline engine::Ref<Sell> sell;  // the scene's sell zone, set by the zone on creation
    static inline engine::Ref<Shop> shop;  // the scene's shop zone, set by the zone on creation

    void Awake() override;
    void Start() override;  // must run before the level loader announces the ship
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    Ship* CurrentShip() const;  // the level's ship once announced; null before

private:
    // The ship is finished: everything still carried, gold too, goes into it at once.
    void EmptyStackInto(Ship* finished);

    engine::Ref<ShipBuilder> shipBuilder;
    engine::Ref<Ship> ship;
    engine::Ref<Inventory> inventory;
};
