// The program's life driven step by step from a loop outside it, as a browser's animation
// frame would drive it: the frames asked for, then the same exit codes as Run.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "engine/core/Log.h"
#include "engine/core/StopRequest.h"
#include "engine/core/Time.h"
#include "engine/ui/FontSizeFile.h"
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

// A run in a window leaves the font sizes it used for the next start, which bakes them while its
// window opens; a list the next start cannot read is only a warning.
TEST_F(GameAppStepsTest, AWindowedRunLeavesItsFontSizesForTheNextStart) {
    Options o;
    o.frames = 3;
    o.screenshot = (dir / "shot.png").string();
    o.dataDir = (dir / "data").string();
    {
        GameApp app(o);
        ASSERT_EQ(app.Validate(), 0);
        ASSERT_EQ(app.Wire(), 0);
        while (app.RunOneFrame()) {
        }
        ASSERT_EQ(app.Shutdown(), 0);
    }
    const auto list = dir / "data" / engine::FontSizeFile::kName;
    const auto sizes = engine::FontSizeFile::Read(list);
    bool house = false;
    for (const auto& w : sizes) house |= w.face == "DejaVuSans-Bold";
    EXPECT_TRUE(house);

    std::ofstream(list, std::ios::app) << "not a size\n";
    std::vector<std::string> warnings;
    int h = engine::Log::AddListener([&](const engine::LogMessage& m) {
        if (m.type == engine::LogType::Warning) warnings.push_back(m.text);
    });
    GameApp again(o);
    ASSERT_EQ(again.Validate(), 0);
    ASSERT_EQ(again.Wire(), 0);
    while (again.RunOneFrame()) {
    }
    EXPECT_EQ(again.Shutdown(), 0);
    engine::Log::RemoveListener(h);
    bool named = false;
    for (const auto& w : warnings) named |= w.find(list.string()) != std::string::npos;
    EXPECT_TRUE(named);
}
