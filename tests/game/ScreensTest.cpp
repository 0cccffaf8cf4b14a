// The screen controller in a game scene built in code: the countdown and the game over it
// ends in, pause and resume, the end panels and their waits, the play button and the name.
#include <gtest/gtest.h>

#include <string>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/presentation/FormatTxt.h"
#include "game/presentation/GameOver.h"
#include "game/presentation/HudTime.h"
#include "game/presentation/LevelCompleted.h"
#include "game/presentation/NewBest.h"

using engine::GameObject;
using gametest::Child;
using gametest::Game;
using gametest::MainScene;
using gametest::TempDir;

namespace {

// Puts a text and its formatter on one new child and links them. The "(data)" in the format marks
// where the number goes.
FormatTxt* Label(GameObject& parent, const char* name, const char* format) {
    GameObject* go = Child(parent, name);
    auto* t = go->AddComponent<engine::Text>();
    auto* f = go->AddComponent<FormatTxt>();
    f->txt = t;
    f->format = format;
    return f;
}

// Which screens the scene carries.
struct Panels {
    bool countdown = true;
    bool gameOverUnCompleted = true;
    bool nameField = true;
    // In seconds; 0 keeps the panel up until a button is pressed.
    float levelCompletedTime = 1;
};

// Wires the controller's screens by hand. A screen switched off in the options leaves its
// reference unset, which is how the tests for missing panels get their scene.
void BuildScreens(GameObject& root, const Panels& p) {
    auto* cc = root.AddComponent<CanvasController>();
    GameObject* menu = Child(root, "Menu");
    cc->menu = menu;
    // Not assigned to the controller here. The tests expect playerNameInp to be set anyway, so the
    // controller has to pick the field up by itself.
    if (p.nameField) Child(*menu, "PlayerName")->AddComponent<engine::InputField>();
    GameObject* hud = Child(root, "HUD");
    cc->hud = hud;
    cc->hudCoin = Label(*hud, "Coins", "(data)");
    if (p.countdown) {
        GameObject* t = Child(*hud, "Timer");
        auto* txt = t->AddComponent<engine::Text>();
        // This text stays visible until play starts, which lets a test tell an untouched label
        // from a running countdown.
        txt->text = "02:00";
        cc->hudTime = t->AddComponent<HudTime>();
        cc->hudTime->txt = txt;
    }
    // The two game over variants differ only in name, and each carries its own score and best
    // labels.
    auto gameOver = [&](const char* name) {
        GameObject* go = Child(root, name);
        auto* g = go->AddComponent<GameOver>();
        g->score = Label(*go, "Score", "SCORE (data)");
        g->best = Label(*go, "Best", "BEST (data)");
        return g;
    };
    cc->gameOverComplete = gameOver("TimeUp");
    if (p.gameOverUnCompleted) cc->gameOverUnCompleted = gameOver("GameOver");
    GameObject* nb = Child(root, "NewBest");
    cc->newBest = nb->AddComponent<NewBest>();
    cc->newBest->score = Label(*nb, "Score", "SCORE (data)");
    GameObject* lc = Child(root, "LevelCompleted");
    cc->levelCompleted = lc->AddComponent<LevelCompleted>();
    cc->levelCompleted->level = Label(*lc, "Level", "LEVEL (data)");
    cc->levelCompleted->time = p.levelCompletedTime;
    cc->pause = Child(root, "Pause");
}

class ScreensTest : public gametest::QuietLog {
protected:
    void Boot(Panels p = {}, float gameTime = 120) {
        // Options are captured by value because scene_ keeps the callbacks after this call
        // returns, and the scene can be built from them again on a reload.
        scene_.canvas = [p](GameObject& root) { BuildScreens(root, p); };
        scene_.configure = [gameTime](GameController& gc) { gc.gameTime = gameTime; };
        game_ = std::make_unique<Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        // Valid for this load of the scene only. After a reload the controller has to be fetched
        // again through A::CC().
        cc = A::CC();
    }
    Game& game() { return *game_; }
    // Reads the object's own flag and ignores its parents. Null counts as inactive, so a negative
    // check also passes for a panel the scene does not carry.
    static bool Active(const engine::Component* c) { return c && c->gameObject()->activeSelf(); }
    static bool Active(const GameObject* go) { return go && go->activeSelf(); }
    // Needs the countdown label, so it must not be called in a scene built with countdown off.
    std::string TimerText() const { return cc->hudTime->txt->text; }

    CanvasController* cc = nullptr;

private:
    TempDir dir_;
    // The game is given this object's address, so it is declared first and outlives the game.
    MainScene scene_;
    std::unique_ptr<Game> game_;
};

TEST_F(ScreensTest, AtStartOnlyTheMenuShowsAndTheStoredNameIsInTheField) {
    Boot();
    EXPECT_TRUE(Active(cc->menu.get()));
    for (const engine::Component* c : std::initializer_list<const engine::Component*>{
             cc->gameOverComplete.get(), cc->gameOverUnCompleted.get(), cc->newBest.get(),
             cc->levelCompleted.get()})
        EXPECT_FALSE(Active(c));
    EXPECT_FALSE(Active(cc->hud.get()));
    EXPECT_FALSE(Active(cc->pause.get()));
    ASSERT_TRUE(cc->playerNameInp);
    EXPECT_EQ(cc->playerNameInp->text, "Player");
    EXPECT_EQ(GameController::PlayerName, "Player");
}

TEST_F(ScreensTest, ACountdownFrom120ShowsOneFiftyNineFirstAndEndsInAGameOverAtZero) {
    Boot();
    game().Frames(5);
    EXPECT_EQ(TimerText(), "02:00");  // before play the label keeps its scene text
    cc->Play();
    EXPECT_TRUE(Active(cc->hud.get()));
    EXPECT_FALSE(Active(cc->menu.get()));
    game().Frames(1);
    EXPECT_EQ(TimerText(), "01:59");

    int frames = 1;
    while (GameController::State == GameState::Playing && frames < 130 * 60) {
        game().Frames(1);
        ++frames;
    }
    EXPECT_EQ(GameController::State, GameState::GameOver);
    EXPECT_NEAR(frames, 120 * 60, 2);  // 1/60 s a frame
    EXPECT_EQ(TimerText(), "00:00");
    game().Frames(2);                                 // the scene's wait is 0
    EXPECT_TRUE(Active(cc->gameOverComplete.get()));  // time ran out: the complete variant
    EXPECT_FALSE(Active(cc->gameOverUnCompleted.get()));
    EXPECT_FALSE(Active(cc->hud.get()));
    EXPECT_EQ(cc->gameOverComplete->score->txt->text, "SCORE 0");
}

TEST_F(ScreensTest, WithoutACountdownLabelTheGameNeverEndsByTime) {
    Boot({.countdown = false}, 1);
    cc->Play();
    // Three seconds, well past the one second of game time set above.
    game().Frames(180);
    EXPECT_EQ(GameController::State, GameState::Playing);
}

TEST_F(ScreensTest, ResumeBeforeAnyPauseRestoresStarting) {
    Boot();
    cc->Play();
    // Resume goes back to the state saved by a pause. None was saved here, so it returns to
    // Starting although Play had moved the game on to Playing.
    cc->Resume(0);
    game().Frames(2);
    EXPECT_EQ(GameController::State, GameState::Starting);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ScreensTest, PauseStopsTimeAndASecondPauseKeepsTheStateToRestore) {
    Boot();
    cc->Play();
    game().Frames(1);
    std::string shown = TimerText();
    cc->Pause(0);
    game().Frames(2);
    EXPECT_EQ(GameController::State, GameState::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(Active(cc->pause.get()));
    // A second pause must not save Pause as the state to return to, or the resume below would
    // leave the game paused.
    cc->Pause(0);
    // Two seconds' worth of frames, so a countdown that still ran would show a different text.
    game().Frames(120);
    EXPECT_EQ(TimerText(), shown);  // paused: the countdown does not move
    cc->Resume(0);
    game().Frames(2);
    EXPECT_EQ(GameController::State, GameState::Playing);
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(Active(cc->pause.get()));
}

TEST_F(ScreensTest, AMissingGameOverPanelLeavesTheHudOnScreen) {
    Boot({.gameOverUnCompleted = false});
    cc->Play();
    // False selects the variant that this scene lacks. With no panel to replace it, the HUD stays
    // up, and the other variant is not used in its place.
    A::GameOver(false);
    game().Frames(3);
    EXPECT_EQ(GameController::State, GameState::GameOver);
    EXPECT_TRUE(Active(cc->hud.get()));
    EXPECT_FALSE(Active(cc->gameOverComplete.get()));
}

TEST_F(ScreensTest, ANewBestShowsItsPanelWithTheScore) {
    Boot();
    cc->Play();
    // Above the best score so far, so the new best panel takes the place of the game over panel.
    // The countdown test ends with 0 and gets the ordinary one.
    GameController::Score = 42;
    A::GameOver(false);
    game().Frames(2);
    EXPECT_TRUE(Active(cc->newBest.get()));
    EXPECT_FALSE(Active(cc->gameOverUnCompleted.get()));
    EXPECT_EQ(cc->newBest->score->txt->text, "SCORE 42");
}

TEST_F(ScreensTest, ThePlayButtonWithTheNameEmptiedStoresAnEmptyName) {
    Boot();
    ASSERT_TRUE(cc->playerNameInp);
    // An emptied field is taken as it is, with no return to the default "Player".
    cc->playerNameInp->text = "";
    cc->Play();
    EXPECT_EQ(GameController::State, GameState::Playing);
    EXPECT_EQ(Str(Data::PlayerName), "");
    ASSERT_NE(A::Player(), nullptr);
    EXPECT_EQ(A::Player()->data.name, "");
}

TEST_F(ScreensTest, ThePlayButtonWithoutANameFieldStoresTheCurrentName) {
    Boot({.nameField = false});
    // With no field to read from, the name held by the controller is what Play stores.
    GameController::PlayerName = "Wren";
    cc->Play();
    EXPECT_EQ(Str(Data::PlayerName), "Wren");
}

TEST_F(ScreensTest, ALevelCompletedPanelWithTimeZeroStaysUntilAButton) {
    Boot({.levelCompletedTime = 0});
    cc->Play();
    GameController::Level = 2;  // as the finished ship leaves it
    A::LevelCompleted();
    game().Frames(2);
    engine::Ref<LevelCompleted> panel = cc->levelCompleted;
    EXPECT_TRUE(Active(panel.get()));
    // The panel shows the level before the current one, so 2 gives "LEVEL 1".
    EXPECT_EQ(panel->level->txt->text, "LEVEL 1");
    // Ten seconds, during which a time of 0 must not be read as an immediate reload.
    game().Frames(600);
    EXPECT_TRUE(panel);  // no reload
    EXPECT_EQ(GameController::State, GameState::LevelCompleted);
}

TEST_F(ScreensTest, ALevelCompletedPanelReloadsTheGameSceneAfterItsTime) {
    Boot({.levelCompletedTime = 1});
    cc->Play();
    A::LevelCompleted();
    game().Frames(2);
    engine::Ref<LevelCompleted> panel = cc->levelCompleted;
    ASSERT_TRUE(Active(panel.get()));
    // At most 57 frames have passed since the level was completed, just short of the 60 in one
    // second. The ten frames further down bring the total to 67, past the reload.
    game().Frames(55);
    EXPECT_TRUE(panel);
    game().Frames(10);
    EXPECT_FALSE(panel);  // the scene was loaded again
    EXPECT_EQ(GameController::State, GameState::Starting);
    // Fetched again because cc belongs to the scene that was just destroyed.
    EXPECT_TRUE(Active(A::CC()->menu.get()));
}

TEST(HudTimeFormat, WholeSecondsAsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    } cases[] = {{119.98f, "01:59"},
                 {120, "02:00"},
                 {3725, "02:05"},
                 {59.999f, "00:59"},
                 {0, "00:00"},
                 {-3, "00:00"},
                 {0.5f, "00:00"},
                 // Hours are left off however many there are.
                 {99 * 3600 + 59 * 60 + 59, "59:59"},
                 {100 * 3600, "00:00"},
                 {100 * 3600 + 61, "01:01"},
                 {1000 * 3600 + 12 * 60 + 7, "12:07"},
                 {3e9f, "20:00"}};
    for (const Case& c : cases) EXPECT_EQ(HudTime::Format(c.seconds), c.shown) << c.seconds;
    EXPECT_EQ(HudTime::Format(3.4e38f).size(), 5u) << "the largest float still fits the label";
}

TEST(FormatTxtData, TheNumberGoesIntoTheTemplateOrAfterIt) {
    struct Case {
        const char* format;
        float data;
        const char* shown;
    } cases[] = {
        {"LEVEL (data)", 7, "LEVEL 7"},
        {"LEVEL", 7, "LEVEL7"},  // no key: appended directly
        {"(data)", 7, "7"},
        {"(data) of (data)", 3, "3 of 3"},
        {"(data)", 1.5f, "1.5"},
        {"(data)", 2147483647.0f, "2.147484E+09"},
        {"(data)", -30, "-30"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(A::Format(c.format, {FormatTxt::kKey, FormatTxt::Number(c.data)}), c.shown)
            << c.format;
    }
}

TEST(AFormat, PairsReplaceTheKeysPresentAndSkipTheOthers) {
    struct Case {
        const char* format;
        std::vector<std::string> keyDatas;
        const char* shown;
    } cases[] = {
        {"A (x) B (y)", {"(x)", "1", "(y)", "2"}, "A 1 B 2"},
        {"A (x)", {"(x)", "1", "(y)", "2"}, "A 1"},  // absent key: nothing appended
        {"A (x)", {"(x)", "1", "(y)"}, "A 1"},       // odd last element ignored
        {"A (x)", {"(x)"}, "A (x)"},                 // fewer than two: unchanged
        {"A (x)", {}, "A (x)"},
        {"(a)(b)", {"(a)", "(b)", "(b)", "!"}, "!!"},  // later pairs see the text built so far
    };
    for (const Case& c : cases) EXPECT_EQ(A::Format(c.format, c.keyDatas), c.shown) << c.format;
}

}  // namespace
