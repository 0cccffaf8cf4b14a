// A level: everything one island needs (island and ship models, tree and ore kinds with the
// regions where they grow, the upgrades its shop offers). A data asset under Levels/.
#pragma once

#include <vector>

#include "game/enums/UpgradeType.h"
#include "toolkit/Types.h"

namespace engine {
class GameObject;
}
class IslandData;
class Ship;

// A rectangle of the terrain populator's local space: corner, size along x and z, spacing.
struct SpawnRegion {
    SpawnRegion() = default;
    SpawnRegion(Vector3 spawnOrigin, Vector2 spawnRegion, float minDistanceBetweenObjects)
        : spawnOrigin(spawnOrigin),
          spawnRegion(spawnRegion),
          minDistanceBetweenObjects(minDistanceBetweenObjects) {}

    Vector3 spawnOrigin;
    Vector2 spawnRegion;
    float minDistanceBetweenObjects = 0;
};

struct Level {
    std::vector<UpgradeType> upgrades;
    Ship* boatModelToSpawn = nullptr;  // templates: loaded assets, never scene objects
    SpawnRegion treeSpawnRegion;
    SpawnRegion oreSpawnRegion;
    // Tree and ore templates by their root objects; the cutting components sit on those roots.
    std::vector<engine::GameObject*> treesToSpawn;
    std::vector<engine::GameObject*> oresToSpawn;
    IslandData* islandToSpawn = nullptr;

    static void Register();  // its fields, for content
};
