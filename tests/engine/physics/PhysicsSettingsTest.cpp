// The physics settings file: defaults, the ignore list, and malformed files.
#include <cstdio>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::testing {
namespace {

TEST(PhysicsSettingsTest, AMissingFileMeansEverythingCollides) {
    PhysicsSettings s;
    std::string error;
    // Load treats an absent file as success, so a project without settings runs on the defaults.
    // Only a file that exists and is malformed counts as an error.
    EXPECT_TRUE(PhysicsSettings::Load("/nonexistent/physics.json", s, error));
    EXPECT_EQ(s.gravity, Vector3(0, -9.81f, 0));
    EXPECT_EQ(s.layers, LayerMatrix());
    // Layers 0 and 31 are the two ends of the 32-layer range, so this pair sits in the far corner
    // of the matrix.
    EXPECT_TRUE(s.layers.Collides(0, 31));
}

TEST(PhysicsSettingsTest, IgnoredPairsAreSymmetricAndNothingElseChanges) {
    PhysicsSettings s;
    std::string error;
    ASSERT_TRUE(PhysicsSettings::Parse(R"({"gravity": [0, -5, 1], "ignore": [[8, 12], [3, 3]]})",
                                       "x.json", s, error))
        << error;
    EXPECT_EQ(s.gravity, Vector3(0, -5, 1));
    EXPECT_FALSE(s.layers.Collides(8, 12));
    EXPECT_FALSE(s.layers.Collides(12, 8));
    EXPECT_FALSE(s.layers.Collides(3, 3));
    EXPECT_TRUE(s.layers.Collides(8, 8));
    EXPECT_TRUE(s.layers.Collides(3, 4));
    EXPECT_EQ(s.layers.Mask(12), ~(1u << 8));
}

// The parameter is the whole text of a settings file.
class MalformedSettingsTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MalformedSettingsTest, IsOneErrorNamingTheFileAndLeavesTheDefaults) {
    PhysicsSettings s;
    // The output starts with values that are not the defaults, so the checks below show that a
    // failed Parse resets it instead of leaving it as it was.
    s.gravity = {1, 2, 3};
    std::string error;
    EXPECT_FALSE(PhysicsSettings::Parse(GetParam(), "content/settings/physics.json", s, error));
    EXPECT_NE(error.find("content/settings/physics.json"), std::string::npos) << error;
    EXPECT_EQ(s.gravity, Vector3(0, -9.81f, 0));
    EXPECT_EQ(s.layers, LayerMatrix());
    EXPECT_EQ(s.names, LayerNames());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedSettingsTest,
    ::testing::Values("{", "[]", R"({"ignore": [[8]]})", R"({"ignore": [[8, 32]]})",
                      R"({"ignore": [[-1, 2]]})", R"({"ignore": [[1.5, 2]]})",
                      R"({"ignore": {"8": 12}})", R"({"gravity": [0, -9.81]})",
                      R"({"gravity": "down"})", R"({"ignroe": [[8, 12]]})",
                      R"({"layers": [["Item", 12]]})", R"({"layers": {"Item": 32}})",
                      R"({"layers": {"Item": "12"}})", R"({"layers": {"": 3}})",
                      R"({"layers": {"Item": 12, "Loot": 12}})"));

TEST(PhysicsSettingsTest, LayerNamesBothWays) {
    PhysicsSettings s;
    std::string error;
    ASSERT_TRUE(PhysicsSettings::Parse(
        R"({"layers": {"Default": 0, "Item": 12, "Ignore Raycast": 2}})", "x.json", s, error))
        << error;
    EXPECT_EQ(s.names.Name(12), "Item");
    EXPECT_EQ(s.names.Layer("Item"), 12);
    EXPECT_EQ(s.names.Layer("Ignore Raycast"), 2);
    EXPECT_EQ(s.names.Name(5), "");
    EXPECT_EQ(s.names.Name(40), "");
    EXPECT_EQ(s.names.Layer("item"), -1);
    EXPECT_EQ(s.names.Layer(""), -1) << "an unnamed layer is not found by the empty name";
}

TEST(PhysicsSettingsTest, TheWorldReportsAMalformedFileOnceAndRunsWithDefaults) {
    std::string path = ::testing::TempDir() + "/physics_bad.json";
    std::ofstream(path) << R"({"ignore": [[8, "x"]]})";
    std::vector<std::string> errors;
    // The listener holds a reference to the errors vector, so it has to be removed before the
    // vector goes out of scope.
    int listener = Log::AddListener([&](const LogMessage& m) {
        if (m.type == LogType::Error) errors.push_back(m.text);
    });
    Log::SetEcho(false);
    {
        Runtime runtime;
        runtime.AddSubsystem<PhysicsWorld>(path);
        // The bad pair is [8, "x"]. The good half of it must leave no trace in the matrix.
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 12));
    }
    Log::RemoveListener(listener);
    std::remove(path.c_str());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path), std::string::npos);
}

TEST(PhysicsSettingsTest, TheWorldTakesGravityAndTheMatrixFromItsFile) {
    std::string path = ::testing::TempDir() + "/physics_good.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // world opens the file.
    std::ofstream(path) << R"({"gravity": [0, -3, 0], "ignore": [[4, 9]]})";
    Log::SetEcho(false);
    {
        Runtime runtime;
        runtime.AddSubsystem<PhysicsWorld>(path);
        EXPECT_EQ(Physics::gravity(), Vector3(0, -3, 0));
        // The file lists the pair as [4, 9]; asking for it the other way round gives the same
        // answer.
        EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 4));
        EXPECT_FALSE(Physics::GetIgnoreLayerCollision(4, 4));
    }
    std::remove(path.c_str());
}

TEST(PhysicsSettingsTest, TheProjectSettingsLoad) {
    PhysicsSettings s;
    std::string error;
    // A missing file would also return true here, so the name lookups below are what show that the
    // real settings were read.
    EXPECT_TRUE(PhysicsSettings::Load(PhysicsWorld::DefaultSettingsPath(), s, error)) << error;
    EXPECT_EQ(s.gravity, Vector3(0, -9.81f, 0));
    EXPECT_TRUE(s.layers.Collides(12, 10));  // items land on the island ground
    EXPECT_TRUE(s.layers.Collides(8, 10));   // and so do released pieces
    // The layer numbers the game's contacts and masks rely on.
    EXPECT_EQ(s.names.Layer("Piece"), 8);
    EXPECT_EQ(s.names.Layer("Ground"), 10);
    EXPECT_EQ(s.names.Layer("Destructible"), 11);
    EXPECT_EQ(s.names.Layer("Item"), 12);
    EXPECT_EQ(s.names.Layer("Default"), 0);
}

}  // namespace
}  // namespace engine::testing
