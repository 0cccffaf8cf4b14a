// The shipped screens in the shipped "Main" scene, worked through the real UI hit testing: a
// tap on the start screen starts the play, the pause button and the resume button work, and
// the level-completed card leads into the next level. Colours come from the palette.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/base/A.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/presentation/FlexibleUIData.h"
#include "game/presentation/FormatTxt.h"
#include "game/presentation/LevelBar.h"
#include "game/presentation/LevelCompleted.h"
#include "game/presentation/UIButton.h"
#include "game/world/IslandData.h"

using engine::GameObject;
using gametest::Game;
using gametest::TempDir;

namespace {

class ScreensContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the scene loads, so layout and tap positions work from the same screen size.
        engine::Screen::Set(540, 960);
        engine::Log::SetEcho(false);
        // The listener is added before the game is built so that messages from loading count too.
        // It captures this, so it must be removed before the fixture goes away.
        listener_ = engine::Log::AddListener([this](const engine::LogMessage& m) {
            if (m.type != engine::LogType::Log) problems.push_back(m.text);
        });
        game_ = std::make_unique<Game>(dir_.path());
        ASSERT_TRUE(game_->Load());
        game_->Frames(2);
    }
    void TearDown() override {
        // The game goes first, while the listener is still attached, so messages from its shutdown
        // are caught. The front element is read only when the expectation fails, which means the
        // list is not empty.
        game_.reset();
        engine::Log::RemoveListener(listener_);
        engine::Log::SetEcho(true);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }

    GameObject* Find(const std::string& path) {
        return game_->runtime().activeScene().FindByPath(path);
    }
    // A finger down and up on the element's centre, each in a frame of its own.
    void TapOn(const std::string& path) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        auto* rt = go->GetComponent<engine::RectTransform>();
        ASSERT_NE(rt, nullptr) << path;
        Vector2 p = rt->screenRect().center();
        game_->boot().input().Enqueue(engine::InputEvent::Down(p));
        game_->Frames(1);
        game_->boot().input().Enqueue(engine::InputEvent::Up(p));
        game_->Frames(1);
    }
    bool Shown(const std::string& path) {
        GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) {
        GameObject* go = Find(path);
        auto* t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    Game& game() { return *game_; }

    std::vector<std::string> problems;

private:
    // Declared before the game so that the directory outlives it.
    TempDir dir_;
    std::unique_ptr<Game> game_;
    int listener_ = 0;
};

TEST_F(ScreensContentTest, ANewPlayerTapsToPlayPausesResumesAndSeesTheHud) {
    EXPECT_TRUE(Shown("Canvas/Menu"));
    EXPECT_FALSE(Shown("Canvas/HUD"));
    EXPECT_FALSE(Shown("Canvas/Pause"));
    ASSERT_TRUE(A::CC()->playerNameInp);
    EXPECT_EQ(A::CC()->playerNameInp->text, "Player");

    // The prompt is a label over the full-screen play button: the tap lands on the button.
    TapOn("Canvas/Menu/TapToPlay");
    EXPECT_EQ(GameController::State, GameState::Playing);
    EXPECT_FALSE(Shown("Canvas/Menu"));
    EXPECT_TRUE(Shown("Canvas/HUD"));
    EXPECT_EQ(TextOf("Canvas/HUD/Coins/Value"), std::to_string(I(Data::Coin)));
    EXPECT_EQ(TextOf("Canvas/HUD/LevelBar/Caption"), "LEVEL 1");
    EXPECT_EQ(TextOf("Canvas/HUD/LevelBar/Current/Number"), "1");
    EXPECT_EQ(TextOf("Canvas/HUD/LevelBar/Next/Number"), "2");
    EXPECT_EQ(TextOf("Canvas/HUD/Timer/Value"), "04:59")
        << "the shipped five minutes, less the first frame";
    auto starts = game().Events();
    EXPECT_EQ(std::count(starts.begin(), starts.end(), "start level_00001"), 1);

    TapOn("Canvas/HUD/PauseButton");
    game().Frames(1);
    EXPECT_EQ(GameController::State, GameState::Pause);
    EXPECT_TRUE(Shown("Canvas/Pause"));
    EXPECT_EQ(engine::Time::timeScale(), 0);
    std::string timer = TextOf("Canvas/HUD/Timer/Value");
    game().Frames(90);
    EXPECT_EQ(TextOf("Canvas/HUD/Timer/Value"), timer);

    TapOn("Canvas/Pause/Card/Resume");
    game().Frames(1);
    EXPECT_EQ(GameController::State, GameState::Playing);
    EXPECT_FALSE(Shown("Canvas/Pause"));
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_TRUE(Shown("Canvas/HUD"));
}

TEST_F(ScreensContentTest, TheNameTypedOnTheStartScreenIsStoredByThePlayButton) {
    auto* field = A::CC()->playerNameInp.get();
    ASSERT_NE(field, nullptr);
    TapOn("Canvas/Menu/NameCard/PlayerName");
    EXPECT_EQ(GameController::State, GameState::Starting);  // the field took the press
    // The text is set directly instead of through key events. It reaches the stored data only with
    // the tap on play, which the checks below read back from both the save and the player.
    field->text = "Ada";
    TapOn("Canvas/Menu/TapToPlay");
    EXPECT_EQ(GameController::State, GameState::Playing);
    EXPECT_EQ(Str(Data::PlayerName), "Ada");
    EXPECT_EQ(A::Player()->data.name, "Ada");
}

TEST_F(ScreensContentTest, TheLevelCompletedCardShowsTheLevelAndLoadsTheNextOne) {
    TapOn("Canvas/Menu/TapToPlay");
    ASSERT_EQ(GameController::State, GameState::Playing);
    Singleton<EventManager>::Instance()->OnBuildFinished.Invoke(
        nullptr);  // the last part is in: level 2 is next
    auto* island = engine::FindObjectOfType<IslandData>();
    ASSERT_TRUE(island && island->woodMaterialProgress);
    EXPECT_FALSE(
        island->woodMaterialProgress->activeSelf());  // the items-needed counter goes with it
    A::LevelCompleted();                              // the player boarded
    engine::Ref<GameObject> card = Find("Canvas/LevelCompleted");
    game().Frames(60);  // the scene's wait
    EXPECT_FALSE(card->activeSelf());
    game().Frames(70);
    EXPECT_TRUE(card->activeSelf());
    EXPECT_FALSE(Shown("Canvas/HUD"));
    EXPECT_EQ(TextOf("Canvas/LevelCompleted/Card/Level"), "LEVEL 1");
    float wait = card->GetComponent<LevelCompleted>()->time;
    ASSERT_GT(wait, 0);
    game().Frames(int(wait * 60) + 5);
    EXPECT_FALSE(card);  // reloaded
    EXPECT_EQ(GameController::State, GameState::Starting);
    EXPECT_TRUE(Shown("Canvas/Menu"));
    TapOn("Canvas/Menu/TapToPlay");
    EXPECT_EQ(TextOf("Canvas/HUD/LevelBar/Caption"), "LEVEL 2");
}

TEST_F(ScreensContentTest, EveryButtonOfTheEndCardsIsWiredAndThePaletteColoursTheScreens) {
    struct Wire {
        const char* path;
        UIButtonType type;
    } wires[] = {{"Canvas/Menu/PlayArea", UIButtonType::Play},
                 {"Canvas/HUD/PauseButton", UIButtonType::Pause},
                 {"Canvas/Pause/Card/Resume", UIButtonType::Resume},
                 {"Canvas/TimeUp/Card/Replay", UIButtonType::Replay},
                 {"Canvas/GameOver/Card/Replay", UIButtonType::Replay},
                 {"Canvas/NewBest/Card/Replay", UIButtonType::Replay},
                 {"Canvas/LevelCompleted/Card/Next", UIButtonType::Next}};
    for (const Wire& w : wires) {
        GameObject* go = Find(w.path);
        ASSERT_NE(go, nullptr) << w.path;
        ASSERT_NE(go->GetComponent<engine::Button>(), nullptr) << w.path;
        ASSERT_NE(go->GetComponent<UIButton>(), nullptr) << w.path;
        EXPECT_EQ(go->GetComponent<UIButton>()->type, w.type) << w.path;
        EXPECT_EQ(go->GetComponent<engine::Button>()->onClick.listenerCount(), 1) << w.path;
    }
    auto palette = engine::Assets::LoadShared<FlexibleUIData>("UI/Palette");
    ASSERT_TRUE(palette);
    ASSERT_GE(palette->colors.size(), 3u);
    EXPECT_EQ(Find("Canvas/Menu/Title")->GetComponent<engine::Text>()->color, palette->colors[0]);
    EXPECT_EQ(Find("Canvas/HUD/Timer/Value")->GetComponent<engine::Text>()->color,
              palette->colors[1]);
}

}  // namespace
