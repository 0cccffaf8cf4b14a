// The player's character: what A::Player() finds in the scene, and the link between the
// character and the island's zones (the sell and shop zones store themselves here).
#pragma once

#include "engine/core/Object.h"
#include "game/presentation/Character.h"

class Sell;
class Shop;

class Player : public Character {
public:
    static void Register();  // its fields, for content

    static inline engine::Ref<Sell> sell;  // the scene's sell zone, set by the zone on creation
    static inline engine::Ref<Shop> shop;  // the scene's shop zone, set by the zone on creation
};
