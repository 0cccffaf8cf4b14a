// Every level asset loads, and every template it names can be copied into a running world
// without a content error.
#include <gtest/gtest.h>

#include "GameTestKit.h"
#include "engine/core/Assets.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/Collider.h"
#include "game/ship/Ship.h"
#include "game/world/IslandData.h"
#include "game/world/IslandGround.h"
#include "game/world/Level.h"

using engine::GameObject;

namespace {

// Runs once per level number: a game plays that level through its own loader, then the test copies
// the island, ship, trees and ores by hand into the same world. A log listener gathers errors from
// boot to the last frame, and a single one fails the level. A separate test feeds unusable values
// to the ground's field check, with no game running.
class LevelContent : public gametest::QuietLog, public ::testing::WithParamInterface<int> {};

TEST_P(LevelContent, LoadsAndEveryTemplateInstantiates) {
    std::vector<std::string> errors;
    const int listener = engine::Log::AddListener([&](const engine::LogMessage& m) {
        if (m.type == engine::LogType::Error) errors.push_back(m.text);
    });
    const std::string path = "Levels/Level" + std::to_string(GetParam());
    gametest::TempDir dir;
    gametest::MainScene scene;
    scene.spawner = [path](GameObject& go) -> LevelSpawner* {  // the loader plays this level
        auto* ls = go.AddComponent<LevelSpawner>();
        ls->levels.push_back(engine::Assets::LoadShared<Level>(path));
        return ls;
    };
    gametest::Game game(dir.path(), &scene);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    EXPECT_NE(engine::FindObjectOfType<IslandData>(), nullptr)
        << "the level loader spawned the island";
    EXPECT_NE(engine::FindObjectOfType<Ship>(), nullptr) << "and the ship";
    auto level = engine::Assets::LoadShared<Level>(path);
    ASSERT_TRUE(level) << engine::Assets::lastError().message;
    ASSERT_TRUE(level->islandToSpawn && level->boatModelToSpawn);
    ASSERT_FALSE(level->treesToSpawn.empty());
    ASSERT_FALSE(level->oresToSpawn.empty());
    EXPECT_FALSE(level->upgrades.empty());

    IslandData* island = engine::Instantiate(*level->islandToSpawn);
    ASSERT_TRUE(island && island->shipContainer && island->barriers &&
                island->woodMaterialProgress);
    EXPECT_FALSE(
        island->barriers->gameObject()->GetComponentsInChildren<engine::Collider>().empty());
    Ship* ship = engine::Instantiate(*level->boatModelToSpawn, island->shipContainer);
    ASSERT_TRUE(ship && ship->playerSeat);
    for (GameObject* t : level->treesToSpawn) ASSERT_TRUE(t && engine::Instantiate(*t)) << path;
    for (GameObject* o : level->oresToSpawn) ASSERT_TRUE(o && engine::Instantiate(*o)) << path;
    game.Frames(3);
    engine::Log::RemoveListener(listener);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelContent, ::testing::Values(1, 2, 3, 4, 5),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace

namespace {

// Bad ground values in content end the load with the field named, like any content fault.
TEST(IslandGroundContent, UnusableCountsAndSizesAreContentErrors) {
    engine::Component::FieldProblem problem;
    struct Case {
        void (*set)(IslandGround&);
        const char* field;
    } cases[] = {
        {[](IslandGround& g) { g.sectors = 2; }, "sectors"},
        {[](IslandGround& g) { g.rings = 100000; }, "rings"},
        {[](IslandGround& g) { g.radius = 0; }, "radius"},
        {[](IslandGround& g) { g.beachWidth = -1; }, "beachWidth"},
        {[](IslandGround& g) { g.hillOctaves = 0; }, "hillOctaves"},
        {[](IslandGround& g) { g.slopeBlend = 0; }, "slopeBlend"},
        {[](IslandGround& g) { g.seaSlope = -0.1f; }, "seaSlope"},
        {[](IslandGround& g) { g.beachRing = 1; }, "beachRing"},
        {[](IslandGround& g) { g.seaRing = 1; }, "seaRing"},
    };
    for (const Case& c : cases) {
        IslandGround ground;
        EXPECT_TRUE(ground.CheckFields(problem)) << "the defaults are fine";
        c.set(ground);
        EXPECT_FALSE(ground.CheckFields(problem)) << c.field;
        EXPECT_EQ(problem.field, c.field);
    }
}

// The shape's fields as content sets them: the beach meets the water at shoreHeight and the
// sea floor has fallen to seaDepth seaSlope radii out.
TEST(IslandGroundContent, TheShoreAndSeaFloorFollowTheirFields) {
    struct Case {
        float shoreHeight, seaSlope;
    } cases[] = {{0.08f, 0.15f}, {0.3f, 0.15f}, {0.08f, 0.05f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shoreHeight << " " << c.seaSlope);
        IslandGround g;
        g.shoreWobble = 0;  // a round coast: the shore is at radius in every direction
        g.shoreHeight = c.shoreHeight;
        g.seaSlope = c.seaSlope;
        EXPECT_NEAR(g.HeightAt(g.radius, 0), c.shoreHeight, 1e-5f);
        EXPECT_NEAR(g.HeightAt(0, -g.radius * (1 + c.seaSlope)), -g.seaDepth, 1e-5f);
        EXPECT_GT(g.HeightAt(0, -g.radius * (1 + c.seaSlope / 2)), -g.seaDepth)
            << "still falling halfway";
    }
}

}  // namespace
