// The shipped "Main" scene booted headless, as the app runs it: a scripted tap starts a play.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "GameTestKit.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics.h"
#include "engine/services/Services.h"
#include "engine/store/Store.h"
#include "engine/ui/UiSystem.h"
#include "game/base/A.h"

using gametest::Game;
using gametest::TempDir;
using ::testing::ElementsAre;

TEST(Boot, TheShippedMainSceneStartsAPlayOnATap) {
    engine::Log::SetEcho(false);
    std::vector<std::string> problems;
    int listener = engine::Log::AddListener([&](const engine::LogMessage& m) {
        if (m.type != engine::LogType::Log) problems.push_back(m.text);
    });
    TempDir dir;
    {
        Game game(dir.path(), nullptr,
                  engine::InputScript::Parse("10 down 270 480\n10 up 270 480\n", "tap"));
        ASSERT_TRUE(game.Load());
        game.Frames(9);
        EXPECT_EQ(GameController::State, GameState::Starting);
        game.Frames(3);
        EXPECT_EQ(GameController::State, GameState::Playing);
        EXPECT_THAT(game.Events(),
                    ElementsAre("start level_00000", "complete level_00000", "start level_00001"));

        // The scene carries every singleton and the player: nothing had to be created.
        auto& runtime = game.runtime();
        for (engine::Component* c : std::initializer_list<engine::Component*>{
                 A::GC(), A::CC(), A::CM(), A::GS(), A::LS(), A::BS(), A::ES(),
                 Singleton<EventManager>::Instance()})
            EXPECT_EQ(c->gameObject()->scene(), &runtime.activeScene()) << c->gameObject()->name();
        EXPECT_TRUE(runtime.persistentScene().objects().empty());
        ASSERT_NE(A::Player(), nullptr);
        // Four rivals, then the player, each with its entry drawn at level load.
        ASSERT_EQ(A::Characters().size(), 5u);
        EXPECT_EQ(A::Characters()[4].get(), A::Player());
        EXPECT_TRUE(A::Player()->data.isPlayer);
        for (int i = 0; i < 4; ++i) {
            EXPECT_FALSE(A::Characters()[size_t(i)]->data.isPlayer) << i;
            EXPECT_FALSE(A::Characters()[size_t(i)]->data.name.empty()) << i;
        }
        EXPECT_FALSE(A::GS()->panelSettings->activeSelf());
    }
    engine::Log::RemoveListener(listener);
    engine::Log::SetEcho(true);
    EXPECT_TRUE(problems.empty()) << problems.front();

    std::ifstream in(dir.path() / "analytics.jsonl");
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    EXPECT_EQ(lines, 3);
}

// A content folder of its own: every reader (scenes, physics settings, remote configuration)
// takes the root boot was given, none reaches for the source tree's.
TEST(Boot, EveryReaderTakesTheContentRootItWasGiven) {
    TempDir data, content;
    std::filesystem::create_directories(content.path() / "scenes");
    std::filesystem::create_directories(content.path() / "settings");
    std::ofstream(content.path() / "scenes" / "Tiny.json")
        << R"({"type": "Scene", "objects": [{"name": "OnlyHere"}]})";
    std::ofstream(content.path() / "settings" / "physics.json") << R"({"gravity": [0, -2, 0]})";
    std::ofstream(content.path() / "remote-config.json") << R"({"tiny_key": "tiny"})";
    {
        BootSettings s;
        s.dataDir = data.path().string();
        s.contentDir = content.path();
        s.firstScene = "Tiny";
        Boot boot(std::move(s));
        EXPECT_EQ(engine::Assets::contentRoot(), content.path().string());
        ASSERT_TRUE(boot.LoadFirstScene());
        EXPECT_NE(boot.runtime().activeScene().FindRoot("OnlyHere"), nullptr);
        EXPECT_EQ(engine::Physics::gravity(), engine::Vector3(0, -2, 0));
        boot.runtime().RunFrame(1.0f / 60);
        auto& analytics = engine::Services::GetAnalytics();
        analytics.Initialise();
        boot.runtime().RunFrame(1.0f / 60);
        EXPECT_NE(analytics.RemoteConfigContent().find("tiny_key"), std::string::npos)
            << analytics.RemoteConfigContent();
    }
    engine::Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content");
}

// Remote configuration is fetched when analytics starts (the start-up scene starts it), counts
// --remote-config-delay from there, and a broken file is reported once, by name, with the
// defaults kept.
TEST(Boot, RemoteConfigurationComesFromTheDataFolder) {
    struct Case {
        const char* file;  // remote-config.json in the data folder; null: none there
        double delay;
        const char* value;  // "ab_test_key" once ready
        int warnings;
    };
    const std::string deep(1000000, '[');
    const Case cases[] = {
        {R"({"ab_test_key": "variant_b"})", 0, "variant_b", 0},
        {R"({"ab_test_key": "variant_b"})", 0.5, "variant_b", 0},
        {nullptr, 0, "default", 0},  // the shipped file
        {R"({"ab_test_key": )", 0, "default", 1},
        {R"({"ab_test_key": 1e999})", 0, "default", 1},
        {R"({"ab_test_key": "a", "ab_test_key": "b"})", 0, "default", 1},
        {deep.c_str(), 0, "default", 1},
    };
    engine::Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file ? c.file : "(none)");
        std::vector<std::string> warnings;
        int listener = engine::Log::AddListener([&](const engine::LogMessage& m) {
            if (m.type != engine::LogType::Log) warnings.push_back(m.text);
        });
        TempDir dir;
        std::string path = (dir.path() / "remote-config.json").string();
        if (c.file) std::ofstream(path) << c.file;
        {
            BootSettings s;
            s.dataDir = dir.path().string();
            s.firstScene = "";
            s.remoteConfigDelay = c.delay;
            Boot boot(std::move(s));
            engine::Analytics& analytics = engine::Services::GetAnalytics();
            EXPECT_FALSE(analytics.IsRemoteConfigReady());  // nothing asked for it yet
            analytics.Initialise();
            EXPECT_EQ(analytics.IsRemoteConfigReady(), c.delay == 0);
            for (int frame = 0; frame < 40; ++frame) boot.runtime().RunFrame(1.0f / 60);
            EXPECT_TRUE(analytics.IsRemoteConfigReady());
            EXPECT_EQ(analytics.GetString("ab_test_key", "default"), c.value);
        }
        engine::Log::RemoveListener(listener);
        ASSERT_EQ(int(warnings.size()), c.warnings) << (warnings.empty() ? "" : warnings.front());
        if (c.warnings) {
            EXPECT_THAT(warnings[0], ::testing::HasSubstr(path));
        }
    }
    engine::Log::SetEcho(true);
}

// In a browser there is no writer thread: the frame that makes a change commits it at its end,
// and the file alone is the save (no write-ahead log to copy beside it).
TEST(Boot, TheBrowsersSaveIsCommittedAtTheEndOfTheFrame) {
    TempDir dir;
    BootSettings settings;
    settings.dataDir = dir.path().string();
    settings.firstScene = "";
    settings.browserSave = true;
    Boot boot(std::move(settings));
    auto inFile = [&](const char* key) {
        std::string error;
        std::unique_ptr<engine::Store> file = engine::Store::OpenReadOnly(dir.path(), &error);
        return file ? file->GetInt(key, -1) : -2;
    };
    engine::Store::Main().SetInt("Coin", 777);
    EXPECT_EQ(inFile("Coin"), -1) << "nothing is written behind the frame's back";
    boot.runtime().RunFrame(1.0f / 60);
    EXPECT_EQ(inFile("Coin"), 777);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "save.db-wal"));
    EXPECT_TRUE(boot.Shutdown());
}
