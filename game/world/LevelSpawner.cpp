#include "game/world/LevelSpawner.h"

#include "engine/core/TypeRegistry.h"

void LevelSpawner::Register() { engine::TypeRegistry::Register<LevelSpawner>("LevelSpawner"); }
