#include "game/world/WorldTypes.h"

#include "game/world/IslandData.h"
#include "game/world/IslandGround.h"
#include "game/world/Level.h"
#include "game/world/LevelSpawner.h"
#include "game/world/TerrainPopulator.h"
#include "game/world/Water.h"

void RegisterWorldTypes() {
    Level::Register();
    LevelSpawner::Register();
    IslandData::Register();
    IslandGround::Register();
    TerrainPopulator::Register();
    Water::Register();
}
