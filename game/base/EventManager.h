// The event hub through which components announce what happened, and the one place where
// the coin total changes (store, HUD, floating amount text).
#pragma once

#include <array>
#include <vector>

#include "game/base/GameEvent.h"
#include "game/base/Singleton.h"
#include "toolkit/Types.h"

namespace engine {
class GameObject;
}
class IslandData;
class Item;
class Ship;
struct Level;
struct SpawnRegion;

class EventManager : public Singleton<EventManager> {
public:
    static void Register();  // its fields, for content

    static constexpr const char* kFadeTextPath = "Main/FadeTextParent";

    GameEvent<> OnShipEnterWater;
    GameEvent<Ship*> OnBuildFinished;
    GameEvent<Ship*> OnShipStabilizedOnWater;
    GameEvent<> OnPlayerBoardShip;
    GameEvent<std::array<int, 2>> OnBuild;  // [items built, items needed]
    GameEvent<Item*> OnPlayerTouchItem;
    GameEvent<Ship*> OnShipSpawn;
    GameEvent<> OnPlayerUpgrade;
    GameEvent<> OnStatsCalculated;
    GameEvent<int, Vector3> OnPlayerBuySell;  // amount (+ sale, - purchase), where
    GameEvent<const std::vector<engine::GameObject*>&, const SpawnRegion&> SpawnObjsEvent;
    GameEvent<const std::vector<engine::GameObject*>&, int> SpawnObjsWithFixedNumEvent;
    GameEvent<Level*> GotLevelDataEvent;
    GameEvent<> OnTreeDestroyed;
    GameEvent<> OnInventoryFull;
    GameEvent<IslandData*> OnIslandSpawn;
    GameEvent<> OnInventroyNotFull;

    void Start() override;

    // The hub's listener on OnPlayerBuySell: the one place where the coin total changes.
    void UpdateCoin(int price, Vector3 spawnPos);
};
