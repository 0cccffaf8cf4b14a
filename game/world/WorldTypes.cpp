#include "game/world/WorldTypes.h"

#include "game/world/LevelSpawner.h"

void RegisterWorldTypes() { LevelSpawner::Register(); }
