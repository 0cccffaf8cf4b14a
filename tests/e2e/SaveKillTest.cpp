// A level played by the autoplay bot, killed without warning right after each of the store's
// commits in turn (the writer's crash hook: SIGKILL after its Nth commit, each change or group
// committed on its own first). Every save left behind must be one a player could have had:
// never coins paid without the upgrade they bought, never a ship that is whole (or emptied)
// on the old level; and every one of them must play on to the end of its level.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/GameReadiness.h"
#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "tests/support/TempDir.h"

namespace {

// The keys a step of play changes together, read with the game's defaults.
struct Save {
    int coin = 90, axe = 0, cap = 0, speed = 1, level = 1, progress = 0;
    bool won = false;

    static std::optional<Save> Read(const std::filesystem::path& dir, std::string& error) {
        std::unique_ptr<engine::Store> s = engine::Store::OpenReadOnly(dir, &error);
        if (!s) return std::nullopt;
        Save v;
        v.coin = s->GetInt("Coin", v.coin);
        v.axe = s->GetInt("AxeLevel", v.axe);
        v.cap = s->GetInt("PlayerCap", v.cap);
        v.speed = s->GetInt("PlayerSpeedLvl", v.speed);
        v.level = s->GetInt("Level", v.level);
        v.progress = s->GetInt("GameProgress", v.progress);
        v.won = s->GetInt("IsWin", 1) == 1 && s->HasKey("IsWin");
        return v;
    }
    std::string Text() const {
        return "Coin " + std::to_string(coin) + ", AxeLevel " + std::to_string(axe) +
               ", PlayerCap " + std::to_string(cap) + ", PlayerSpeedLvl " + std::to_string(speed) +
               ", Level " + std::to_string(level) + ", GameProgress " + std::to_string(progress);
    }
};

// Starts the island program on `data`, quiet; `killAfter` > 0 arms the writer's crash hook.
pid_t Start(const std::string& island, const std::string& data, int killAfter) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    if (killAfter > 0)
        setenv("ISLAND_STORE_KILL_AFTER_COMMITS", std::to_string(killAfter).c_str(), 1);
    else
        unsetenv("ISLAND_STORE_KILL_AFTER_COMMITS");
    execl(island.c_str(), island.c_str(), "--autoplay", "--levels", "1", "--headless", "--seed",
          "5", "--data-dir", data.c_str(), (char*)nullptr);
    _exit(127);
}

// Runs one program per data folder, a few at a time (the machine is shared); the wait statuses.
std::vector<int> RunAll(const std::string& island, const std::vector<std::string>& dirs,
                        const std::vector<int>& kills) {
    constexpr size_t kAtOnce = 4;
    std::vector<int> status(dirs.size(), -1);
    std::map<pid_t, size_t> running;
    for (size_t next = 0; next < dirs.size() || !running.empty();) {
        while (next < dirs.size() && running.size() < kAtOnce) {
            running[Start(island, dirs[next], kills[next])] = next;
            ++next;
        }
        int st = 0;
        pid_t done = waitpid(-1, &st, 0);
        if (done < 0) break;
        if (auto it = running.find(done); it != running.end()) {
            status[it->second] = st;
            running.erase(it);
        }
    }
    return status;
}

bool KilledByTheHook(int status) { return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL; }

}  // namespace

TEST(SaveKill, EverySaveAKillLeavesIsOneAPlayerCouldHaveHadAndPlaysOn) {
    const char* bin = std::getenv("ISLAND_BIN_DIR");
    if (!bin) GTEST_SKIP() << "ISLAND_BIN_DIR is not set (run through ctest)";
    engine::Log::SetEcho(false);
    std::string missing = MissingPlayComponentsText();
    engine::Log::SetEcho(true);
    if (!missing.empty()) GTEST_SKIP() << missing;
    const std::string island = std::string(bin) + "/island";
    TempDir dir;

    // Kill points after the 1st, 2nd, ... commit, in rounds, until a run gets to its end.
    std::vector<Save> saves;  // saves[n - 1]: what a kill right after commit n left
    bool finished = false;
    for (int round = 0; !finished && round < 20; ++round) {
        std::vector<std::string> dirs;
        std::vector<int> kills;
        for (int i = 0; i < 16; ++i) {
            kills.push_back(int(saves.size()) + 1 + i);
            dirs.push_back((dir / ("kill-" + std::to_string(kills.back()))).string());
        }
        std::vector<int> status = RunAll(island, dirs, kills);
        for (size_t i = 0; i < dirs.size() && !finished; ++i) {
            if (!KilledByTheHook(status[i])) {
                ASSERT_TRUE(WIFEXITED(status[i]) && WEXITSTATUS(status[i]) == 0)
                    << "the run with a kill after commit " << kills[i] << " failed (wait status "
                    << status[i] << ")";
                finished = true;  // fewer commits than that in the whole level
                break;
            }
            std::string error;
            std::optional<Save> s = Save::Read(dirs[i], error);
            ASSERT_TRUE(s) << "after commit " << kills[i] << ": " << error;
            saves.push_back(*s);
        }
    }
    ASSERT_TRUE(finished) << "the level did not end within " << saves.size() << " commits";
    ASSERT_GT(saves.size(), 10u) << "a level writes more than that";

    Save before;  // a fresh install
    int purchases = 0, finishes = 0;
    for (size_t n = 0; n < saves.size(); ++n) {
        const Save& s = saves[n];
        const std::string at = "after commit " + std::to_string(n + 1) + " (" + s.Text() +
                               "; before: " + before.Text() + ")";
        const int bought = (s.axe - before.axe) + (s.cap - before.cap) + (s.speed - before.speed);
        if (s.coin < before.coin || bought != 0) {
            EXPECT_EQ(bought, 1)
                << "coins paid without the upgrade, or an upgrade without its coins, " << at;
            EXPECT_LT(s.coin, before.coin) << at;
            ++purchases;
        }
        if (s.level != before.level) {
            EXPECT_EQ(s.level, before.level + 1) << at;
            EXPECT_EQ(s.progress, 0) << "the next level with the old ship, " << at;
            EXPECT_GT(before.progress, 0) << at;
            ++finishes;
        } else {
            EXPECT_GE(s.progress, before.progress) << "a ship emptied on the old level, " << at;
        }
        before = s;
    }
    EXPECT_GT(purchases, 0)
        << "the level is played with at least one purchase, or the test proves nothing";
    EXPECT_EQ(finishes, 1);
    EXPECT_TRUE(saves.back().won) << "the last commit is the level won";

    // Played on from each of those saves, the level is completed.
    std::vector<std::string> dirs;
    for (size_t n = 0; n < saves.size(); ++n)
        dirs.push_back((dir / ("kill-" + std::to_string(n + 1))).string());
    std::vector<int> status = RunAll(island, dirs, std::vector<int>(dirs.size(), 0));
    for (size_t n = 0; n < saves.size(); ++n) {
        const std::string at =
            "from the save after commit " + std::to_string(n + 1) + " (" + saves[n].Text() + ")";
        EXPECT_TRUE(WIFEXITED(status[n]) && WEXITSTATUS(status[n]) == 0)
            << at << ": wait status " << status[n];
        std::string error;
        std::optional<Save> s = Save::Read(dirs[n], error);
        ASSERT_TRUE(s) << at << ": " << error;
        EXPECT_EQ(s->level, saves[n].level + 1) << at;
        EXPECT_EQ(s->progress, 0) << at;
        // The copy kept after the completed level holds it too.
        std::filesystem::path copy = dirs[n] + "/save.db.backup";
        ASSERT_TRUE(std::filesystem::exists(copy)) << at;
        std::filesystem::path only = dir / "backup-check";
        std::filesystem::remove_all(only);
        std::filesystem::create_directories(only);
        std::filesystem::copy_file(copy, only / "save.db");
        std::optional<Save> kept = Save::Read(only, error);
        ASSERT_TRUE(kept) << at << ": " << error;
        EXPECT_EQ(kept->level, s->level) << at;
    }
}
