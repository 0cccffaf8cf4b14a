#include "game/world/WorldTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/world/LevelSpawner.h"

void RegisterWorldTypes() { engine::TypeRegistry::Register<LevelSpawner>("LevelSpawner"); }
