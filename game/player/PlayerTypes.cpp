#include "game/player/PlayerTypes.h"

#include "game/player/Player.h"

void RegisterPlayerTypes() { Player::Register(); }
