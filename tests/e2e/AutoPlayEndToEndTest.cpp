// Whole levels played by the autoplay bot through the island program, as a player would play
// them: what the save and the analytics log hold afterwards, a run killed mid-build, a countdown
// game over, and a recorded run replayed. The tests that need the whole game wait (skip, naming
// what is missing) until its components are in the build.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameReadiness.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "tests/e2e/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

// The fields stand in the order of the captures in LevelLines, which fills them by position, so
// both orders have to change together.
struct LevelLine {
    int level = 0, coins = 0, sold = 0, spent = 0, upgrades = 0, delivered = 0;
};

std::vector<LevelLine> LevelLines(const std::string& out) {
    static const std::regex line(
        R"(autoplay: level (\d+) completed in [0-9.]+ s: coins (\d+), sold (\d+), spent (\d+), upgrades (\d+), delivered (\d+))");
    std::vector<LevelLine> lines;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it) {
        const std::smatch& m = *it;
        lines.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]),
                         std::stoi(m[5]), std::stoi(m[6])});
    }
    return lines;
}

// Returns (status, name) pairs in file order. A file that cannot be opened gives an empty list,
// while a line that is not JSON or lacks either key throws and fails the test.
std::vector<std::pair<std::string, std::string>> Analytics(const std::filesystem::path& dataDir) {
    std::ifstream in(dataDir / "analytics.jsonl");
    std::vector<std::pair<std::string, std::string>> events;
    for (std::string l; std::getline(in, l);) {
        auto j = nlohmann::json::parse(l);
        events.emplace_back(j.at("status"), j.at("name"));
    }
    return events;
}

class AutoPlayEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        const char* bin = std::getenv("ISLAND_BIN_DIR");
        // A skip in SetUp also keeps the test body from running, so the paths below are set
        // whenever a body runs.
        if (!bin) GTEST_SKIP() << "ISLAND_BIN_DIR is not set (run through ctest)";
        island = std::string(bin) + "/island";
        store = std::string(bin) + "/island-store";
        data = (dir / "data").string();
    }
    // "" once the whole game is in the build, else what is missing.
    static std::string Missing() {
        // The echo is off only while the components are checked, to keep the test output short.
        engine::Log::SetEcho(false);
        std::string missing = MissingPlayComponentsText();
        engine::Log::SetEcho(true);
        return missing;
    }
    // Returns the tool's raw output, key, type, value and newline, such as "Level int 3\n". The
    // exit code is not looked at, so a failed call shows up as a mismatch in the comparison.
    std::string Get(const std::string& key) {
        ProgramRun o = Execute(store + " --data-dir " + data + " get " + key);
        return o.output;
    }
    std::string List() { return Execute(store + " --data-dir " + data + " list").output; }

    TempDir dir;
    std::string island, store, data;
};

}  // namespace

TEST_F(AutoPlayEndToEnd, TheBotCompletesLevelsOneAndTwo) {
    if (std::string m = Missing(); !m.empty()) GTEST_SKIP() << m;
    ProgramRun run =
        Execute(island + " --autoplay --levels 2 --headless --seed 11 --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::vector<LevelLine> lines = LevelLines(run.output);
    ASSERT_EQ(lines.size(), 2u) << run.output;
    EXPECT_EQ(lines[0].level, 1);
    EXPECT_EQ(lines[1].level, 2);
    EXPECT_GT(lines[0].delivered, 0);

    EXPECT_EQ(Get("Level"), "Level int 3\n");
    EXPECT_EQ(Get("GameProgress"), "GameProgress int 0\n");
    EXPECT_EQ(Get("IsWin"), "IsWin int 1\n");
    int sold = 0, spent = 0;
    for (const LevelLine& l : lines) sold += l.sold, spent += l.spent;
    EXPECT_EQ(Get("Coin"), "Coin int " + std::to_string(90 + sold - spent) + "\n") << run.output;
    EXPECT_EQ(lines[1].coins, 90 + sold - spent);

    std::vector<std::pair<std::string, std::string>> levels;
    for (const auto& e : Analytics(data))
        if (e.second == "level_00001" || e.second == "level_00002") levels.push_back(e);
    using E = std::pair<std::string, std::string>;
    EXPECT_EQ(levels, (std::vector<E>{{"start", "level_00001"},
                                      {"complete", "level_00001"},
                                      {"start", "level_00002"},
                                      {"complete", "level_00002"}}));
}

TEST_F(AutoPlayEndToEnd, ARunKilledWhileBuildingResumesItsShip) {
    if (std::string m = Missing(); !m.empty()) GTEST_SKIP() << m;
    std::filesystem::create_directories(data);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        dup2(devnull, 2);
        execl(island.c_str(), island.c_str(), "--autoplay", "--levels", "1", "--headless", "--seed",
              "5", "--data-dir", data.c_str(), (char*)nullptr);
        _exit(127);
    }
    // Killed without warning once a few parts stand.
    int progress = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    static const std::regex value(R"(GameProgress int (\d+))");
    while (std::chrono::steady_clock::now() < deadline) {
        std::smatch m;
        std::string got = Get("GameProgress");
        if (std::regex_search(got, m, value) && std::stoi(m[1]) >= 3) break;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            FAIL() << "the run ended before it built anything";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    std::smatch m;
    std::string got = Get("GameProgress");
    ASSERT_TRUE(std::regex_search(got, m, value)) << got;
    progress = std::stoi(m[1]);
    ASSERT_GT(progress, 0);

    ProgramRun again =
        Execute(island + " --autoplay --levels 1 --headless --seed 5 --data-dir " + data);
    ASSERT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find("autoplay: level 1 starts, ship progress " +
                                std::to_string(progress) + "\n"),
              std::string::npos)
        << again.output;
    ASSERT_EQ(LevelLines(again.output).size(), 1u) << again.output;
    EXPECT_EQ(Get("Level"), "Level int 2\n");
    EXPECT_EQ(Get("GameProgress"), "GameProgress int 0\n");
}

// The copy kept after a completed level is what a damaged save falls back to.
TEST_F(AutoPlayEndToEnd, ADamagedSaveIsReplacedByTheCopyOfTheLastCompletedLevel) {
    if (std::string m = Missing(); !m.empty()) GTEST_SKIP() << m;
    ProgramRun run =
        Execute(island + " --autoplay --levels 1 --headless --seed 5 --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    ASSERT_TRUE(std::filesystem::exists(dir / "data" / "save.db.backup")) << run.output;
    std::filesystem::remove(dir / "data" / "save.db-wal");
    std::ofstream(dir / "data" / "save.db", std::ios::binary) << std::string(8192, '#');

    ProgramRun again = Execute(island + " --headless --frames 5 --data-dir " + data);
    EXPECT_EQ(again.exitCode, 0) << again.output;
    EXPECT_NE(again.output.find(
                  "restored the copy kept after the last completed level: you return to level 2"),
              std::string::npos)
        << again.output;
    EXPECT_EQ(Get("Level"), "Level int 2\n");
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir / "data"))
        aside += e.path().filename().string().rfind("save.db.corrupt-", 0) == 0;
    EXPECT_EQ(aside, 1) << "the damaged file is kept for a post-mortem";
}

TEST_F(AutoPlayEndToEnd, TheCountdownEndsThePlayAsAGameOver) {
    Missing();  // registers the types
    if (!engine::TypeRegistry::Find("HudTime"))
        GTEST_SKIP() << "no HudTime component: the HUD countdown is not in the build yet";
    // The shipped content with a three-second countdown.
    std::filesystem::path content = dir / "content";
    std::filesystem::copy(std::filesystem::path(ISLAND_SOURCE_DIR) / "content", content,
                          std::filesystem::copy_options::recursive);
    std::ifstream in(content / "scenes" / "Main.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string scene = text.str();
    const std::string gc = R"("type": "GameController", "fields": {)";
    size_t at = scene.find(gc);
    ASSERT_NE(at, std::string::npos) << "the game controller's settings in Main.json";
    // The shipped value is replaced (a key given twice is a content error), or added.
    const std::regex shipped(R"("gameTime": [0-9.]+)");
    if (std::regex_search(scene, shipped))
        scene = std::regex_replace(scene, shipped, R"("gameTime": 3)");
    else
        scene.insert(at + gc.size(), R"("gameTime": 3, )");
    std::ofstream(content / "scenes" / "Main.json") << scene;
    std::string script = (dir / "tap.txt").string();
    std::ofstream(script) << "30 down 270 480\n31 up 270 480\n";

    ProgramRun run = Execute(island + " --headless --frames 600 --input " + script + " --content " +
                             content.string() + " --data-dir " + data);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Get("IsWin"), "IsWin int 0\n");
    EXPECT_EQ(Get("Score"), "Score float 0\n");
    bool failed = false;
    for (const auto& e : Analytics(data))
        failed |= e == std::pair<std::string, std::string>{"fail", "level_00001"};
    EXPECT_TRUE(failed);
}

TEST_F(AutoPlayEndToEnd, ARecordedRunReplaysToTheSameSave) {
    // The bot plays (as far as this build lets it) and its pointer is recorded; the replay from
    // a fresh save must leave the same save and the same analytics.
    std::string rec = (dir / "run.txt").string();
    ProgramRun run = Execute(island + " --autoplay --headless --seed 9 --frames 3000 --record " +
                             rec + " --data-dir " + data);
    ASSERT_TRUE(run.exitCode == 0 || run.exitCode == 1)
        << run.output;  // 1: the bot gave up, which is fine here
    std::string first = List();
    auto firstEvents = Analytics(data);
    std::ifstream lines(rec);
    int events = 0;
    for (std::string l; std::getline(lines, l);) events += !l.empty() && l[0] != '#';
    ASSERT_GT(events, 2) << "the bot's touches are in the recording";

    std::string data2 = (dir / "data2").string();
    std::swap(data, data2);
    ProgramRun replay = Execute(island + " --headless --seed 9 --frames 3000 --input " + rec +
                                " --data-dir " + data);
    ASSERT_EQ(replay.exitCode, 0) << replay.output;
    EXPECT_EQ(List(), first);
    EXPECT_EQ(Analytics(data), firstEvents);
}

TEST_F(AutoPlayEndToEnd, AReplayThatNoLongerMatchesTheGamePlaysOn) {
    // Touches for a game that is not there any more: far off the screen, long after any level.
    std::string rec = (dir / "stale.txt").string();
    std::ofstream(rec) << "# recorded input\n1 down 270 480\n2 move -5000 99999\n3 up 1e9 -1e9\n"
                          "4 up 1 1\n5 down 3 3\n900000 move 1 1\n";
    ProgramRun replay =
        Execute(island + " --headless --frames 240 --input " + rec + " --data-dir " + data);
    EXPECT_EQ(replay.exitCode, 0) << replay.output;
}
