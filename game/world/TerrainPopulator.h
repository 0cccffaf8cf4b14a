// Scatters objects over the island's ground: props once at start, then, when a level's data
// arrives, its trees and ores inside their regions. Spots come from Poisson-disc points, are
// dropped onto the ground (layer 10) by downward rays, lean with gentle slopes, turn to a
// random heading, and keep 4 units clear of the player.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

namespace engine {
class GameObject;
}
class Player;
struct Level;
struct SpawnRegion;

class TerrainPopulator : public MB {
public:
    enum class ModelUpAxis : int { Z = 0, Y = 1 };

    static constexpr float kRayHeight = 10, kRayLength = 100;
    static constexpr float kMaxLean = 25;       // degrees: steeper ground gets upright objects
    static constexpr float kPlayerKeepOut = 4;  // no tree or ore this close to the player

    int MaxIter = 10;
    Vector2 spawnRegionSize;
    float minDistanceBetweenObjects = 3;  // props use three times this
    int propNum = 25;
    float treeRadius = 2.5f;
    std::vector<engine::GameObject*> propPfs;  // loaded from "Props" at start
    engine::Ref<::Player> player;

    void Start() override;

    // Up to SpawnNum props over the prop region centred on the populator.
    void SpawnObjs(const std::vector<engine::GameObject*>& objects, int SpawnNum,
                   ModelUpAxis upAxis);
    // One copy of a random template per Poisson point of the region (none near the player).
    void SpawnObjs(const std::vector<engine::GameObject*>& objs, const SpawnRegion& spawnRegion);

    static void Register();  // its fields, for content

private:
    int propsPlaced_ = 0;
};
