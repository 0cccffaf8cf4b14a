#include "game/world/Level.h"

#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"
#include "game/ship/Ship.h"
#include "game/world/IslandData.h"

using engine::TypeRegistry;

void Level::Register() {
    TypeRegistry::RegisterEnum<UpgradeType>(
        "UpgradeType",
        {{"Axe", UpgradeType::Axe}, {"Cap", UpgradeType::Cap}, {"Speed", UpgradeType::Speed}});
    TypeRegistry::Register<SpawnRegion>("SpawnRegion")
        .Field("spawnOrigin", &SpawnRegion::spawnOrigin)
        .Field("spawnRegion", &SpawnRegion::spawnRegion)
        .Field("minDistanceBetweenObjects", &SpawnRegion::minDistanceBetweenObjects);
    TypeRegistry::Register<Level>("Level")
        .Field("upgrades", &Level::upgrades)
        .Field("boatModelToSpawn", &Level::boatModelToSpawn)
        .Field("treeSpawnRegion", &Level::treeSpawnRegion)
        .Field("oreSpawnRegion", &Level::oreSpawnRegion)
        .Field("treesToSpawn", &Level::treesToSpawn)
        .Field("oresToSpawn", &Level::oresToSpawn)
        .Field("islandToSpawn", &Level::islandToSpawn);
    engine::Assets::RegisterDataType<Level>("Level");
}
