// The program's life driven step by step from a loop outside it, as a browser's animation
// frame would drive it: the frames asked for, then the same exit codes as Run.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <optional>

#include "app/GameApp.h"
#include "engine/core/StopRequest.h"
#include "engine/core/Time.h"
#include "tests/support/TempDir.h"

namespace {

// The steps install the game's stop handlers; the test process gets its own back.
class GameAppStepsTest : public ::testing::Test {
protected:
    void TearDown() override {
        engine::StopRequest::Clear();
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
    }
    Options Headless(std::optional<int> frames) {
        Options o;
        o.headless = true;
        o.frames = frames;
        o.dataDir = (dir / "data").string();
        return o;
    }
    TempDir dir;
};

}  // namespace

TEST_F(GameAppStepsTest, AnOutsideLoopRunsTheFramesAskedForThenShutsDown) {
    GameApp app(Headless(5));
    ASSERT_EQ(app.Validate(), 0);
    ASSERT_EQ(app.Wire(), 0);
    int more = 0;
    while (app.RunOneFrame()) ++more;
    EXPECT_EQ(more, 4) << "the fifth frame says the run is over";
    EXPECT_EQ(engine::Time::frameCount(), 5);
    EXPECT_FALSE(app.RunOneFrame());
    EXPECT_EQ(engine::Time::frameCount(), 5) << "no frame once the run is over";
    EXPECT_EQ(app.Shutdown(), 0);
    EXPECT_TRUE(std::filesystem::exists(dir / "data" / "save.db"));
}

TEST_F(GameAppStepsTest, AStopBetweenFramesEndsTheRunWith128PlusTheSignal) {
    GameApp app(Headless(std::nullopt));
    ASSERT_EQ(app.Validate(), 0);
    ASSERT_EQ(app.Wire(), 0);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(app.RunOneFrame());
    std::raise(SIGTERM);
    EXPECT_FALSE(app.RunOneFrame());
    EXPECT_EQ(app.Shutdown(), 128 + SIGTERM);
}
