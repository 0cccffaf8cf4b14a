// The end of a level runs in the order in which OnBuildFinished's listeners were added, which
// the starts of the shipped "Main" scene and of the level's island and ship decide.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestKit.h"
#include "game/base/EventManager.h"
#include "game/base/Player.h"
#include "game/flow/GameController.h"
#include "game/player/PlayerHoleIoController.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/UIController.h"
#include "game/ship/Dunz.h"
#include "game/ship/Ship.h"
#include "game/ship/ShipToWater.h"
#include "game/world/IslandData.h"

using gametest::Game;
using gametest::TempDir;
using ::testing::ElementsAre;

namespace {

// What each listener does at the end of a level, named by its owner.
std::string Role(const engine::Object* owner) {
    if (dynamic_cast<const UIController*>(owner)) return "display hides";
    if (dynamic_cast<const EventManager*>(owner)) return "progress reset";
    if (dynamic_cast<const Player*>(owner)) return "rest of the stack fed";
    if (dynamic_cast<const PlayerHoleIoController*>(owner)) return "drift";
    if (dynamic_cast<const Ship*>(owner)) return "finish effect";
    if (dynamic_cast<const GameController*>(owner)) return "level counter";
    if (dynamic_cast<const IslandData*>(owner)) return "barriers";
    if (dynamic_cast<const ShipToWater*>(owner)) return "cradle";
    if (dynamic_cast<const Dunz*>(owner)) return "rollers";
    if (dynamic_cast<const GameSounds*>(owner)) return "launch sound";
    return owner ? "unknown" : "free listener";
}

}  // namespace

TEST(EndOfLevel, TheShippedSceneFinishesALevelInTheHubIndexOrder) {
    engine::Log::SetEcho(false);
    TempDir dir;
    Game game(dir.path());
    ASSERT_TRUE(game.Load());
    game.Frames(2);  // the island and the ship the level loader made have started too
    std::vector<std::string> order;
    for (const engine::Object* owner :
         Singleton<EventManager>::Instance()->OnBuildFinished.listenerOwners())
        order.push_back(Role(owner));
    EXPECT_THAT(order,
                ElementsAre("display hides", "progress reset", "launch sound",
                            "rest of the stack fed", "drift", "finish effect", "level counter",
                            "barriers", "rollers", "rollers", "rollers", "cradle"));
    engine::Log::SetEcho(true);
}
