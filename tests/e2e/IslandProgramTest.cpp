// Runs the island program and its store tool as a player or tester would, and checks what
// they leave behind.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

std::string BinDir() {
    const char* d = std::getenv("ISLAND_BIN_DIR");
    return d ? d : "";
}

class IslandProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (BinDir().empty()) GTEST_SKIP() << "ISLAND_BIN_DIR is not set (run through ctest)";
        island = BinDir() + "/island";
        store = BinDir() + "/island-store";
    }
    std::string island, store;
    TempDir dir;
};

}  // namespace

TEST_F(IslandProgramTest, ATapStartsThePlayAndTheFirstRunIsReportedOnce) {
    std::string script = (dir / "tap.txt").string();
    std::ofstream(script) << "# a tap in the middle of the screen\n30 down 270 480\n31 up 270 480\n";
    std::string data = (dir / "data").string();
    ProgramRun run = Execute(island + " --headless --frames 120 --input " + script + " --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    std::ifstream lines(dir / "data" / "analytics.jsonl");
    std::vector<std::pair<std::string, std::string>> events;
    for (std::string line; std::getline(lines, line);) {
        auto j = nlohmann::json::parse(line);
        events.emplace_back(j.at("status"), j.at("name"));
    }
    using E = std::pair<std::string, std::string>;
    EXPECT_EQ(events, (std::vector<E>{{"start", "level_00000"}, {"complete", "level_00000"}, {"start", "level_00001"}}));

    ProgramRun get = Execute(store + " --data-dir " + data + " get LevelZero");
    EXPECT_EQ(get.exitCode, 0);
    EXPECT_EQ(get.output, "LevelZero int 1\n");

    // A second run reports neither first-run event again.
    ProgramRun again = Execute(island + " --headless --frames 10 --data-dir " + data);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_EQ(again.output.find("level_00000"), std::string::npos) << again.output;
}

TEST_F(IslandProgramTest, ProfileReportsEveryPhase) {
    ProgramRun run = Execute(island + " --headless --frames 60 --profile --data-dir " + (dir / "data").string());
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("profile: 60 frames"), std::string::npos) << run.output;
    for (const char* phase : {"fixed steps", "updates", "routines", "late updates", "render"})
        EXPECT_NE(run.output.find(phase), std::string::npos) << phase;
}

TEST_F(IslandProgramTest, BadCommandLinesExitWithUsage) {
    struct Case {
        std::string args, mentions;
    };
    for (const Case& c : std::vector<Case>{{"--frames abc", "--frames"},
                                           {"--window 12", "--window"},
                                           {"--bogus", "--bogus"}}) {
        ProgramRun run = Execute(island + " " + c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
        EXPECT_NE(run.output.find("usage: island"), std::string::npos) << run.output;
    }
}

TEST_F(IslandProgramTest, ABadInputScriptNamesFileAndLine) {
    std::string script = (dir / "bad.txt").string();
    std::ofstream(script) << "30 down 1 2\n31 jump 3 4\n";
    ProgramRun run = Execute(island + " --headless --frames 5 --input " + script + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("bad.txt:2"), std::string::npos) << run.output;
}

// Far into the file the script is read while the game runs: the run stops there, as a bad line
// at the start does, instead of playing on as if the replay had worked.
TEST_F(IslandProgramTest, ABadLineLateInTheInputStopsTheRun) {
    std::string script = (dir / "late.txt").string();
    {
        std::ofstream out(script);
        for (int i = 0; i < 2000; ++i) out << "2 move " << i % 500 << " 300\n";
        out << "3 jump 3 4\n";
    }
    ProgramRun run = Execute(island + " --headless --frames 600 --input " + script + " --data-dir " + (dir / "d").string());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.output.find("late.txt:2001: unknown action 'jump'"), std::string::npos) << run.output;
    EXPECT_LT(run.output.size(), 600u) << "one line, not a trace: " << run.output;
}

// Not scripts at all: each ends the program at once with a short message naming the path.
TEST_F(IslandProgramTest, InputThatIsNoScriptEndsWithAShortError) {
    const std::pair<std::string, const char*> cases[] = {
        {dir.path().string(), "is a folder"},
        {"/dev/zero", "longer than 4096 characters"},
    };
    for (const auto& [input, says] : cases) {
        ProgramRun run =
            Execute(island + " --headless --frames 5 --input " + input + " --data-dir " + (dir / "d").string());
        EXPECT_EQ(run.exitCode, 2) << input;
        EXPECT_NE(run.output.find(input + ":"), std::string::npos) << run.output;
        EXPECT_NE(run.output.find(says), std::string::npos) << run.output;
        EXPECT_LT(run.output.size(), 400u) << run.output;
    }
}

TEST_F(IslandProgramTest, AMissingSceneIsOneClearError) {
    ProgramRun run = Execute(island + " --headless --frames 5 --scene Nowhere --data-dir " + (dir / "d").string());
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.output.find("Nowhere"), std::string::npos) << run.output;
}

TEST_F(IslandProgramTest, AnUnknownSceneIsRefusedBeforeAnythingStartsAndTheScenesAreListed) {
    std::string data = (dir / "d").string();
    // Without --headless: a window would open if the check came late.
    ProgramRun run = Execute(island + " --frames 5 --scene Nowhere --data-dir " + data);
    EXPECT_EQ(run.exitCode, 2) << run.output;
    EXPECT_NE(run.output.find("no scene 'Nowhere'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Demo, Main"), std::string::npos) << "the scenes there are: " << run.output;
    EXPECT_FALSE(std::filesystem::exists(data)) << "the save was touched before the scene was checked";
}

TEST_F(IslandProgramTest, AScreenshotThatCannotBeWrittenIsRefusedAtOnce) {
    struct Case {
        std::string args, mentions;
    };
    std::string shot = (dir / "shot.png").string();
    for (const Case& c : std::vector<Case>{
             {"--screenshot " + shot + " --frames 0", "--frames 0"},
             {"--frames 0 --screenshot " + shot, "--frames 0"},
             {"--screenshot " + (dir / "missing" / "shot.png").string(), "'" + (dir / "missing").string() + "' does not exist"},
             {"--screenshot " + (dir / "shot.jpg").string(), "is not a .png file name"},
             {"--screenshot " + (dir / "shot").string(), "is not a .png file name"},
             {"--screenshot " + (dir / "shot.png" / "inner.png").string(), "is not a folder"},
         }) {
        if (c.mentions == "is not a folder") std::ofstream(shot) << "not a folder";
        std::string data = (dir / "d").string();
        ProgramRun run = Execute(island + " " + c.args + " --data-dir " + data);
        EXPECT_EQ(run.exitCode, 2) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find("--screenshot: "), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.args << "\n" << run.output;
        EXPECT_FALSE(std::filesystem::exists(data)) << c.args << ": the game started before the check";
        EXPECT_FALSE(std::filesystem::exists(dir / "missing")) << c.args;
    }
}

TEST_F(IslandProgramTest, ContentComesFromTheFolderGiven) {
    std::filesystem::create_directories(dir / "content" / "scenes");
    std::ofstream(dir / "content" / "scenes" / "Mine.json") << R"({"type": "Scene", "objects": [{"name": "Here"}]})";
    std::string data = (dir / "d").string();
    ProgramRun own = Execute(island + " --headless --frames 3 --scene Mine --content " + (dir / "content").string() +
                             " --data-dir " + data);
    EXPECT_EQ(own.exitCode, 0) << own.output;
    // The shipped content has no such scene.
    ProgramRun shipped = Execute(island + " --headless --frames 3 --scene Mine --data-dir " + data);
    EXPECT_NE(shipped.exitCode, 0) << shipped.output;
    ProgramRun missing = Execute(island + " --headless --frames 3 --content " + (dir / "nowhere").string());
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.output.find("nowhere"), std::string::npos) << missing.output;
}

// An installed or moved copy of the program reads share/island beside its bin folder and
// never the source tree it was built from; without it, it says where it looked.
TEST_F(IslandProgramTest, AMovedProgramFindsItsContentOnlyBesideItself) {
    namespace fs = std::filesystem;
    const fs::path prefix = dir / "prefix";
    fs::create_directories(prefix / "bin");
    fs::copy_file(island, prefix / "bin" / "island");
    const std::string moved = (prefix / "bin" / "island").string();
    std::string data = (dir / "d").string();

    ProgramRun bare = Execute(moved + " --headless --frames 3 --data-dir " + data);
    EXPECT_EQ(bare.exitCode, 2) << bare.output;
    EXPECT_NE(bare.output.find((prefix / "share" / "island").string()), std::string::npos)
        << bare.output;
    EXPECT_EQ(bare.output.find("no scene"), std::string::npos)
        << "no scene was asked for: " << bare.output;

    // Content of its own, with a start-up scene the source tree does not have under that name.
    fs::create_directories(prefix / "share" / "island" / "scenes");
    ProgramRun noStartup = Execute(moved + " --headless --frames 3 --data-dir " + data);
    EXPECT_EQ(noStartup.exitCode, 2);
    EXPECT_NE(noStartup.output.find("no start-up scene 'Startup'"), std::string::npos)
        << noStartup.output;
    EXPECT_NE(noStartup.output.find((prefix / "share" / "island" / "scenes").string()),
              std::string::npos);

    fs::remove_all(prefix / "share" / "island");
    fs::copy(fs::path(ISLAND_SOURCE_DIR) / "content", prefix / "share" / "island",
             fs::copy_options::recursive);
    ProgramRun installed = Execute(moved + " --headless --frames 60 --data-dir " + data);
    EXPECT_EQ(installed.exitCode, 0) << installed.output;
}
