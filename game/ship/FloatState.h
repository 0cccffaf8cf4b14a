// Where the ship is: on its cradle, afloat, or afloat with the character aboard (sailing).
#pragma once

enum class FloatState : int {
    OnWater = 0,
    OnLand = 1,
    PlayerOnBoard = 2,
};

void RegisterFloatState();  // its value names, for content
