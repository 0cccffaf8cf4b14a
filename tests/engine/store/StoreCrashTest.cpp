// A writer killed without warning must leave every value it reported as saved.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <random>
#include <sstream>
#include <thread>

#include "ChildProcess.h"
#include "engine/store/Store.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

TEST(StoreCrash, AKilledWriterLeavesAtLeastTheLastValueItPrinted) {
    auto tool = StoreToolPath();
    if (!tool) GTEST_SKIP() << "ISLAND_BIN_DIR is not set (run through ctest to test island-store)";
    ASSERT_TRUE(std::filesystem::exists(*tool))
        << *tool << " is missing: build the island-store target";
    LogCapture log;
    TempDir dir;
    std::mt19937 rng(20240501);  // the moments vary between rounds, not between runs
    for (int round = 0; round < 4; ++round) {
        const int linesBeforeKill = std::uniform_int_distribution<int>(20, 600)(rng);
        const int extraMicros = std::uniform_int_distribution<int>(0, 3000)(rng);
        ChildProcess child(
            {tool->string(), "--data-dir", dir.path().string(), "stress", "100000000", "Stress"});
        ASSERT_TRUE(child.Started());
        int last = 0;
        for (int i = 0; i < linesBeforeKill; ++i) {
            std::optional<std::string> line = child.ReadLine();
            ASSERT_TRUE(line) << "the writer stopped early in round " << round;
            last = std::stoi(*line);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros));
        child.Kill(SIGKILL);
        int status = child.Wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        // Lines still in the pipe were printed after their commits too; a cut-off line was not.
        std::istringstream rest(child.ReadRest());
        for (std::string line; std::getline(rest, line);) {
            if (!rest.eof()) last = std::stoi(line);
        }

        auto store = engine::Store::Open(dir.path());
        int saved = store->GetInt("Stress", 0);
        EXPECT_GE(saved, last) << "round " << round;
        EXPECT_LE(saved, last + 1)
            << "round " << round;  // at most the one write it did not get to print
    }
    EXPECT_EQ(log.Count(engine::LogType::Warning) + log.Count(engine::LogType::Error), 0)
        << log.All();
}

}  // namespace
