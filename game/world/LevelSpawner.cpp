#include "game/world/LevelSpawner.h"

#include <algorithm>

#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/EventManager.h"
#include "game/base/LeaderBoardData.h"
#include "game/base/PlayVariables.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/ship/Ship.h"
#include "game/world/IslandData.h"
#include "game/world/Level.h"
#include "toolkit/Rnd.h"

void LevelSpawner::Init() {
    if (levels.empty()) {
        engine::Log::Message("LevelSpawner: no levels are set, so no island is spawned");
        return;
    }
    const int i = GetLevelIdx();
    if (levels[size_t(i)]) LoadLevel(*levels[size_t(i)]);
    LeaderBoardData::SetDatas();  // the rivals' names and colours, the player's entry
}

int LevelSpawner::GetLevelIdx() {
    const int count = int(levels.size());
    const int level = PlayVariables::Level;
    if (level <= count) return std::max(level, 1) - 1;  // a level below 1 plays the first island
    int i = I(Data::LevelIdx);
    // An index past the list (the list got shorter since it was stored) is drawn anew.
    if (i < 0 || i >= count || B(Data::IsWin)) {
        i = Rnd::Idx(count, i >= count ? -1 : i);
        ExtensionData::Set(Data::LevelIdx, i);
    }
    return i;
}

void LevelSpawner::LoadLevel(Level& level) {
    EventManager* hub = Singleton<EventManager>::Instance();
    IslandData* island = nullptr;
    if (level.islandToSpawn) {
        engine::Transform* t = level.islandToSpawn->transform();
        island = engine::Instantiate(*level.islandToSpawn, t->position(), t->rotation());
    }
    // Sent even when island is null, as the ship is below, so listeners must check. It precedes
    // the level data because trees and ores are placed on the island's ground.
    hub->OnIslandSpawn.Invoke(island);
    hub->GotLevelDataEvent.Invoke(&level);
    Ship* ship = nullptr;
    if (level.boatModelToSpawn) {
        engine::Transform* container = island ? island->shipContainer : nullptr;
        ship = engine::Instantiate(*level.boatModelToSpawn, container);
    }
    hub->OnShipSpawn.Invoke(ship);
}

void LevelSpawner::Register() {
    engine::TypeRegistry::Register<LevelSpawner>("LevelSpawner")
        .Field("levels", &LevelSpawner::levels);
}
