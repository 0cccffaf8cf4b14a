#include "game/player/Player.h"

#include "engine/core/TypeRegistry.h"

void Player::Register() { engine::TypeRegistry::Register<Player>("Player").Base<Character>(); }
