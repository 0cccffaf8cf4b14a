// The player's character: what A::Player() finds in the scene. Movement, zones and the rest
// of its behaviour are added by the player's own components.
#pragma once

#include "game/presentation/Character.h"

class Player : public Character {
public:
    static void Register();  // its fields, for content
};
