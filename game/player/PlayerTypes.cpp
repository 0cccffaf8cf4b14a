#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Player.h"

void RegisterPlayerTypes() { engine::TypeRegistry::Register<Player>("Player").Base<Character>(); }
