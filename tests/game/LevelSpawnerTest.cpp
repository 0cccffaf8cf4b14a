// Which level asset a level number plays, and what loading a level announces, in which order,
// with what standing in the world by then.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "GameTestKit.h"
#include "engine/core/Assets.h"
#include "engine/store/Store.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/ship/Ship.h"
#include "game/world/IslandData.h"
#include "game/world/Level.h"
#include "game/world/TerrainPopulator.h"
#include "toolkit/Rnd.h"

using engine::Store;
using gametest::TempDir;
using ::testing::ElementsAre;

namespace {

// Checks the choice of level asset first without a game, then the announcements of a real load.
// Pick sets the level number and the stored outcome, asks a new loader for an index, and the tests
// compare it with the stored LevelIdx, which carries the choice from one call to the next. The
// loading test instead boots a scene with a witness component that writes each spawn event to the
// shared heard list, whose order and content are then matched as a whole.
class LevelChoice : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        Store::OpenMain(dir_.path());
        // A fixed seed gives the same random picks on every run.
        Rnd::Seed(7);
    }
    void TearDown() override {
        Store::CloseMain();
        QuietLog::TearDown();
    }
    // A loader with n empty level assets, asked at `level` with the given outcome stored.
    int Pick(int n, int level, bool isWin) {
        // A new loader for each call means the choice can depend only on what is stored or static,
        // as it would after a restart.
        LevelSpawner spawner;
        for (int i = 0; i < n; ++i) spawner.levels.push_back(std::make_shared<Level>());
        GameController::Level = level;
        ExtensionData::Set(Data::IsWin, isWin);
        return spawner.GetLevelIdx();
    }
    TempDir dir_;
};

TEST_F(LevelChoice, TheListIsPlayedInOrderThenARandomOtherAssetPerWin) {
    for (int level = 1; level <= 5; ++level)
        EXPECT_EQ(Pick(5, level, true), level - 1) << "level " << level;
    EXPECT_EQ(I(Data::LevelIdx), -1) << "nothing is drawn while the list lasts";

    const int sixth = Pick(5, 6, true);
    EXPECT_GE(sixth, 0);
    EXPECT_LE(sixth, 3) << "the first random pick never repeats the last asset, just played";
    EXPECT_EQ(I(Data::LevelIdx), sixth) << "stored";

    EXPECT_EQ(Pick(5, 6, false), sixth) << "after a game over the same island comes again";
    const int seventh = Pick(5, 7, true);
    EXPECT_NE(seventh, sixth) << "a completed level moves on to another island";
    EXPECT_EQ(I(Data::LevelIdx), seventh);
}

TEST_F(LevelChoice, EdgeCases) {
    struct Case {
        const char* what;
        int count, level, storedIdx;
        bool isWin;
        int lowest, highest;
    } cases[] = {
        {"one asset: every later level plays it", 1, 9, 0, true, 0, 0},
        {"one asset after a game over", 1, 9, 0, false, 0, 0},
        {"a stored index past a list that got shorter, after a game over", 3, 8, 4, false, 0, 2},
        {"a stored index past the list, after a win", 3, 8, 4, true, 0, 2},
        {"level 0 (a counter that was damaged) plays the first asset", 3, 0, 0, true, 0, 0},
        {"the lowest level an int holds plays the first asset", 3, std::numeric_limits<int>::min(),
         0, false, 0, 0},
        {"the highest level an int holds", 3, std::numeric_limits<int>::max(), 1, true, 0, 2},
    };
    for (const Case& c : cases) {
        ExtensionData::Set(Data::LevelIdx, c.storedIdx);
        const int got = Pick(c.count, c.level, c.isWin);
        EXPECT_GE(got, c.lowest) << c.what;
        EXPECT_LE(got, c.highest) << c.what;
        EXPECT_EQ(I(Data::LevelIdx), got) << c.what << ": the index used is the one stored";
    }
}

// Listens to the three spawn events and notes what exists when each arrives.
std::vector<std::string> heard;

class SpawnWitness : public MB {
public:
    void Start() override {
        auto* hub = Singleton<EventManager>::Instance();
        hub->OnIslandSpawn.AddListener(this, [](IslandData* island) {
            heard.push_back(std::string("island ") +
                            (island ? island->gameObject()->name() : "none"));
        });
        hub->GotLevelDataEvent.AddListener(this, [](Level*) { heard.push_back("level data"); });
        hub->OnShipSpawn.AddListener(this, [](Ship* ship) {
            const auto trees = engine::FindObjectsOfType<engine::Transform>();
            int destructibles = 0;
            for (engine::Transform* t : trees)
                if (t->gameObject()->CompareTag("Destructible")) ++destructibles;
            heard.push_back(std::string("ship ") + (ship ? ship->gameObject()->name() : "none") +
                            " after " + (destructibles > 0 ? "trees and ores" : "nothing"));
            if (ship)
                heard.push_back(std::string("ship parent ") +
                                ship->transform()->parent()->gameObject()->name());
        });
    }
};

TEST(LevelLoading, AnnouncesIslandThenDataThenShipWithTreesAndOresStandingFirst) {
    engine::Log::SetEcho(false);
    heard.clear();
    TempDir dir;
    gametest::MainScene scene;
    scene.spawner = [](engine::GameObject& go) -> LevelSpawner* {
        auto* ls = go.AddComponent<LevelSpawner>();
        ls->levels.push_back(engine::Assets::LoadShared<Level>("Levels/Level1"));
        return ls;
    };
    scene.extra = [](engine::Scene& into) {
        engine::GameObject::Create("Witness", &into)->AddComponent<SpawnWitness>();
        engine::GameObject::Create("TerrainPopulator", &into)->AddComponent<TerrainPopulator>();
    };
    gametest::Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());
    game.Frames(2);
    EXPECT_THAT(heard,
                ElementsAre("island Island1(Clone)", "level data",
                            "ship Sloop(Clone) after trees and ores", "ship parent ShipContainer"));
    engine::Log::SetEcho(true);
}

}  // namespace
