#include "game/world/WorldTypes.h"

#include "game/world/DestructibleObj.h"
#include "game/world/GrowingTree.h"
#include "game/world/IslandData.h"
#include "game/world/IslandGround.h"
#include "game/world/Level.h"
#include "game/world/LevelSpawner.h"
#include "game/world/TerrainPopulator.h"
#include "game/world/TreeBehavior.h"
#include "game/world/TreeBranch.h"
#include "game/world/Water.h"
#include "game/world/WoodRotation.h"

void RegisterWorldTypes() {
    Level::Register();
    LevelSpawner::Register();
    IslandData::Register();
    IslandGround::Register();
    TerrainPopulator::Register();
    Water::Register();
    DestructibleObj::Register();
    TreeBehavior::Register();
    GrowingTree::Register();
    TreeBranch::Register();
    WoodRotation::Register();
}
