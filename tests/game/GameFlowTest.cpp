// The game flow as a player causes it: start, the first tap, finishing a ship, boarding it,
// game over, pause and quitting, with the store and the analytics events checked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "GameTestKit.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "game/base/A.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"

using engine::Store;
using gametest::Game;
using gametest::MainScene;
using gametest::RecordingCanvas;
using gametest::TempDir;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;

namespace {

// A test that needs saved values opens the store in dir_, writes them and closes it again before
// it builds a Game on the same directory.
class GameFlow : public gametest::QuietLog {
protected:
    TempDir dir_;
    MainScene scene_;
};

// A line counts once however often it holds the text. A file that can't be opened gives 0, because
// the first read fails.
int CountLines(const std::filesystem::path& file, const std::string& needle) {
    std::ifstream in(file);
    int n = 0;
    for (std::string line; std::getline(in, line);)
        if (line.find(needle) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST_F(GameFlow, FirstStartReportsLevelZeroOnceAndATapStartsLevelOne) {
    {
        Game game(dir_.path(), &scene_);
        ASSERT_TRUE(game.Load());
        game.Frames(3);
        EXPECT_EQ(GameController::State, GameState::Starting);
        EXPECT_THAT(game.Events(), ElementsAre("start level_00000", "complete level_00000"));
        EXPECT_EQ(Store::Main().GetInt("LevelZero", 0), 1);

        game.Tap();
        EXPECT_EQ(GameController::State, GameState::Playing);
        EXPECT_THAT(game.Events(),
                    ElementsAre("start level_00000", "complete level_00000", "start level_00001"));
        EXPECT_THAT(RecordingCanvas::calls, Contains("ShowHud"));
        game.Tap();  // a later press does not start again
        EXPECT_EQ(game.Events().size(), 3u);
    }
    {
        Game again(dir_.path(), &scene_);
        ASSERT_TRUE(again.Load());
        again.Frames(3);
        EXPECT_THAT(again.Events(), IsEmpty());
    }
    EXPECT_EQ(CountLines(dir_.path() / "analytics.jsonl", "level_00000"), 2);
}

TEST_F(GameFlow, StartLoadsTheSavedValues) {
    Store::OpenMain(dir_.path());
    ExtensionData::Set(Data::Level, 4);
    ExtensionData::Set(Data::Coin, 321);
    ExtensionData::Set(Data::Score, 6.5f);
    ExtensionData::Set(Data::GameProgress, 3);
    ExtensionData::Set(Data::IsVibration, false);
    Store::CloseMain();

    // These are static and outlast a game within the process. Values that differ from the expected
    // 0 and 1 prove that the start resets them and does not just leave them alone.
    GameController::Kills = 9;
    GameController::Life = 0;
    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    EXPECT_EQ(GameController::Level, 4);
    EXPECT_EQ(GameController::Coin, 321);
    EXPECT_EQ(GameController::Score, 6.5f);
    EXPECT_EQ(GameController::GamePorgress, 3);
    EXPECT_FALSE(GameController::IsVibration);
    EXPECT_EQ(GameController::Kills, 0);
    EXPECT_EQ(GameController::Life, 1);
    EXPECT_EQ(GameController::GameTime, 120.0f);
    EXPECT_THAT(RecordingCanvas::calls, Contains("HudCoin 321"));
    game.Tap();
    EXPECT_EQ(game.Events().back(), "start level_00004");
}

// The values only the developer panel reads are loaded at every start too.
TEST_F(GameFlow, StartLoadsThePanelsValues) {
    struct Case {
        Data key;
        int stored;
        const int* loaded;
    } cases[] = {{Data::Diamond, 12, &GameController::Diamond},
                 {Data::PlayerSkinIdx, 3, &GameController::PlayerSkinIdx},
                 {Data::MachineLevel, 5, &GameController::MachineLevel},
                 {Data::MachineSpeed, 6, &GameController::MachineSpeed},
                 {Data::MachineCap, 7, &GameController::MachineCap},
                 {Data::PlayerSpeedLvl, 8, &GameController::PlayerSpeedLvl},
                 {Data::PlayerCap, 9, &GameController::PlayerCap},
                 {Data::AssetType, 2, &GameController::AssetType},
                 {Data::FloorIdx, 4, &GameController::FloorIdx},
                 {Data::AxeLevel, 10, &GameController::AxeLevel}};
    Store::OpenMain(dir_.path());
    for (const Case& c : cases) ExtensionData::Set(c.key, c.stored);
    Store::CloseMain();
    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    for (const Case& c : cases) EXPECT_EQ(*c.loaded, c.stored) << DataName(c.key);
}

TEST_F(GameFlow, WithTheStartButtonOnlyATapDoesNotStart) {
    // The start button mode must be chosen before the game loads, so the hook is set before the
    // Game is built.
    scene_.configure = [](GameController& gc) { gc.isStartButton = true; };
    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    game.Tap();
    EXPECT_EQ(GameController::State, GameState::Starting);
    A::GC()->Play();  // what the play button does
    EXPECT_EQ(GameController::State, GameState::Playing);
}

TEST_F(GameFlow, FinishingTheShipThenBoardingCompletesTheLevel) {
    Store::OpenMain(dir_.path());
    ExtensionData::Set(Data::Score, 7.75f);
    ExtensionData::Set(Data::IsWin, false);
    Store::CloseMain();

    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    game.Tap();
    ExtensionData::Set(Data::GameProgress, 5);  // parts built so far
    EventManager* hub = Singleton<EventManager>::Instance();

    hub->OnBuildFinished.Invoke(nullptr);
    EXPECT_EQ(I(Data::Level), 2);
    EXPECT_EQ(I(Data::GameProgress), 0);
    EXPECT_EQ(GameController::State, GameState::Playing)
        << "the play goes on until the player boards";
    game.Frames(1);
    EXPECT_EQ(RecordingCanvas::hudLevel, 1)
        << "the HUD shows the island being played, not the next one";

    hub->OnPlayerBoardShip.Invoke();
    EXPECT_EQ(GameController::State, GameState::LevelCompleted);
    EXPECT_TRUE(B(Data::IsWin));
    EXPECT_EQ(F(Data::Score), 7.75f);
    EXPECT_EQ(I(Data::GameProgress), 0);
    EXPECT_EQ(game.Events().back(), "complete level_00001 7");
    EXPECT_THAT(RecordingCanvas::calls, Contains("LevelCompleted 1"));

    hub->OnPlayerBoardShip.Invoke();  // a second call in LevelCompleted does nothing
    A::GameOver(false);               // nor does a game over after the level was won
    EXPECT_EQ(GameController::State, GameState::LevelCompleted);
    EXPECT_TRUE(B(Data::IsWin));

    A::Replay(0);  // the level-completed screen's reload
    game.Frames(3);
    EXPECT_EQ(GameController::State, GameState::Starting);
    EXPECT_EQ(RecordingCanvas::hudLevel, 2);
    game.Tap();
    EXPECT_EQ(game.Events().back(), "start level_00002");
}

struct GameOverCase {
    const char* name;
    bool isNewBest;
    float storedBest;
    float wantBest;
    const char* wantScreen;
};

// Failures name the case, not its bytes.
void PrintTo(const GameOverCase& c, std::ostream* os) { *os << c.name; }

// Takes the directory and scene from GameFlow and adds the parameter through the interface class,
// because GameFlow itself is not a parameterised fixture.
class GameOverScreens : public GameFlow, public ::testing::WithParamInterface<GameOverCase> {};

TEST_P(GameOverScreens, StoresTheResultAndShowsOneScreen) {
    const GameOverCase& c = GetParam();
    Store::OpenMain(dir_.path());
    ExtensionData::Set(Data::Score, 12.5f);
    ExtensionData::Set(Data::Best, c.storedBest);
    Store::CloseMain();
    scene_.configure = [&c](GameController& gc) { gc.isNewBest = c.isNewBest; };

    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    // A game over counts only while playing. If this one were accepted, the tap would not start
    // the level and the checks below would fail.
    A::GameOver(false);  // ignored before the play starts
    EXPECT_EQ(GameController::State, GameState::Starting);
    game.Tap();
    // Drops what start and tap recorded, so that the exact match below sees just the calls made by
    // the game over.
    RecordingCanvas::calls.clear();

    A::GameOver(false);
    EXPECT_EQ(GameController::State, GameState::GameOver);
    // The score is reported before it is cleared, with the fraction cut: 12.5 becomes 12, while
    // the store then holds 0.
    EXPECT_EQ(game.Events().back(), "fail level_00001 12");
    EXPECT_FALSE(B(Data::IsWin));
    EXPECT_EQ(F(Data::Score), 0.0f);
    // The larger of the stored best and the score is kept: 12.5 against 5 gives 12.5, and against
    // 20 it stays 20.
    EXPECT_EQ(F(Data::Best), c.wantBest);
    EXPECT_THAT(RecordingCanvas::calls, ElementsAre(c.wantScreen));

    A::GameOver(true);  // only the first one counts
    EXPECT_EQ(RecordingCanvas::calls.size(), 1u);
}

// The new-best screen needs both isNewBest and a beaten record. The second case beats 5 without
// the flag and the third has the flag but stays below 20, so both get the game-over screen. The
// case name becomes part of the test name and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Best, GameOverScreens,
    ::testing::Values(GameOverCase{"NewBestScreen", true, 5, 12.5f, "NewBest 12.5 1"},
                      GameOverCase{"GameOverScreenWithTheNewBest", false, 5, 12.5f,
                                   "GameOver 12.5 12.5 1 uncompleted"},
                      GameOverCase{"BelowTheBest", true, 20, 20, "GameOver 12.5 20 1 uncompleted"}),
    [](const auto& info) { return std::string(info.param.name); });

class PausePress : public GameFlow, public ::testing::WithParamInterface<bool> {};

TEST_P(PausePress, ResumesUnlessOnlyTheButtonMay) {
    const bool isPauseButton = GetParam();
    scene_.configure = [isPauseButton](GameController& gc) { gc.isPauseButton = isPauseButton; };
    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    game.Tap();
    GameController::State = GameState::Pause;  // as the pause button leaves it
    RecordingCanvas::calls.clear();
    game.Tap();
    if (isPauseButton)
        EXPECT_THAT(RecordingCanvas::calls, Not(Contains("Resume 0")));
    else
        EXPECT_THAT(RecordingCanvas::calls, ElementsAre("Resume 0"));
    EXPECT_EQ(game.Events().size(), 3u) << "a press while paused starts nothing";
}

INSTANTIATE_TEST_SUITE_P(Button, PausePress, ::testing::Bool(), [](const auto& info) {
    return info.param ? "PauseButtonOnly" : "AnyPress";
});

TEST_F(GameFlow, QuittingStoresScoreZeroAndNothingElse) {
    Store::OpenMain(dir_.path());
    ExtensionData::Set(Data::Score, 4.0f);
    ExtensionData::Set(Data::Coin, 55);
    ExtensionData::Set(Data::Level, 3);
    Store::CloseMain();

    Game game(dir_.path(), &scene_);
    ASSERT_TRUE(game.Load());
    game.Frames(1);
    game.Tap();
    engine::Time::setTimeScale(0);
    auto before = Store::Main().Entries();

    game.runtime().DeliverApplicationQuit();
    auto after = Store::Main().Entries();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].key, before[i].key);
        if (after[i].key == "Score")
            EXPECT_EQ(after[i].value, engine::Store::Value(0.0f));
        else
            EXPECT_EQ(after[i].value, before[i].value) << after[i].key;
    }
}
