// The event hub through which components announce what happened, and the one place where
// the coin total changes (store, HUD, floating amount text).
//
// The seventeen events: who raises each, and who listens in the order they run. A raise calls
// its listeners in the order they were added, and they add themselves at their starts, so the
// order below is the shipped "Main" scene's start order (the execution orders of the types,
// then creation); tests/game/EndOfLevelOrderTest.cpp holds OnBuildFinished to it.
//
//   OnShipEnterWater           Ship, its trigger touching "Water"
//                              -> GameSounds (splash sound), Ship (splash), Dunz x3 (rollers'
//                                 colliders off),
//                                 ShipToWater (launch notes it), Floater (floats)
//   OnBuildFinished(ship)      Ship, when its last part is taken: the end of a level
//                              -> UIController (build-progress display hides),
//                                 EventManager (build progress reset), GameSounds (launch
//                                 sound), Player (rest of the stack
//                                 fed in), PlayerHoleIoController (control off, drift to the
//                                 ship), Ship (finish effect), GameController (level counter up,
//                                 progress reset), IslandData (barriers open), Dunz x3 (rollers
//                                 turn), ShipToWater (the cradle tips the ship; removes itself)
//   OnShipStabilizedOnWater    Ship, once the hull lies in the water; it then removes every
//                              listener, so this fires once a play
//                              -> CameraController (end movement), PlayerHoleIoController (walk
//                                 over and board), Floater (stops the ship)
//   OnPlayerBoardShip          PlayerHoleIoController, when the jump aboard lands
//                              -> EventManager (A::LevelCompleted), CameraController (player
//                                 aboard), Ship (sail animation), Floater (wait, then sail off)
//   OnBuild([built, needed])   Ship at its start, ShipBuilder after each delivered item
//                              -> UIController (items still needed)
//   OnPlayerTouchItem(item)    nobody                -> nobody
//   OnShipSpawn(ship)          LevelSpawner, third   -> Player (remembers the ship)
//   OnPlayerUpgrade            Shop, after a purchase
//                              -> GameSettings (recomputes the stats), Axe (model of its level)
//   OnStatsCalculated          GameSettings, after every recomputation
//                              -> PlayerHoleIoController (speed), ItemPicker (reach), Axe
//                                 (damage), CanvasZone (shop panel refresh)
//   OnPlayerBuySell(n, at)     Sell (+price per item), Shop (-price per purchase)
//                              -> EventManager (UpdateCoin: store, HUD, floating text),
//                                 GameSounds (coin or purchase sound), CanvasZone (shop panel
//                                 refresh)
//   SpawnObjsEvent             nobody                -> nobody
//   SpawnObjsWithFixedNumEvent nobody                -> nobody
//   GotLevelDataEvent(level)   LevelSpawner, second
//                              -> TerrainPopulator (trees), TerrainPopulator (ores), CanvasZone
//                                 (the upgrades the level offers)
//   OnTreeDestroyed            GrowingTree, when its smallest stage is cut -> nobody
//   OnInventoryFull            ItemPicker, each frame items are in reach and the stack is full
//                              -> UIController (shows the full text)
//   OnIslandSpawn(island)      LevelSpawner, first, inside GameController's start
//                              -> UIController (binds the build-progress display),
//                                 PlayerHoleIoController (player onto the ground), TerrainPopulator
//                                 (props, when no ground was there for them at its start)
//   OnInventroyNotFull         ItemPicker, every other frame -> UIController (hides the full text)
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
