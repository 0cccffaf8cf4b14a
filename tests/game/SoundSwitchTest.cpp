// The sound switch on the shipped screens, through the real UI hit testing: a press on it on the
// start screen or the pause card turns the sound off or on without starting or ending anything,
// both switches show the state, the choice is kept in the save, and a game started with it off
// is silent from its first frame while one with it on plays the music.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameTestKit.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/store/Store.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/GameController.h"
#include "game/presentation/SoundSwitch.h"

using engine::GameObject;
using gametest::Game;
using gametest::TempDir;

namespace {

class SoundSwitchTest : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        engine::Screen::Set(540, 960);
    }
    // A game over the data folder whose mixed sound goes to out.wav.
    void Start() {
        game_ = std::make_unique<Game>(dir_.path());
        engine::AudioSettings s;
        s.outFile = dir_ / "out.wav";
        game_->runtime().AddSubsystem<engine::AudioSystem>(s);
        ASSERT_TRUE(game_->Load());
        game_->Frames(2);
    }
    // Ends the game and reads what it sounded like.
    engine::SoundClip Finish() {
        engine::AudioSystem::Current()->Finish();
        game_.reset();
        engine::SoundClip out;
        std::string error;
        EXPECT_TRUE(engine::WavFile::Read(dir_ / "out.wav", out, &error)) << error;
        return out;
    }
    GameObject* Find(const std::string& path) {
        return game_->runtime().activeScene().FindByPath(path);
    }
    void TapAt(Vector2 p) {
        game_->input().Enqueue(engine::InputEvent::Down(p));
        game_->Frames(1);
        game_->input().Enqueue(engine::InputEvent::Up(p));
        game_->Frames(1);
    }
    void TapOn(const std::string& path) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        TapAt(go->GetComponent<engine::RectTransform>()->screenRect().center());
    }
    std::string Label(const std::string& path) {
        GameObject* go = Find(path + "/Label");
        return go ? go->GetComponent<engine::Text>()->text : "<none>";
    }
    static float Peak(const engine::SoundClip& c) {
        float p = 0;
        for (float v : c.samples) p = std::max(p, std::fabs(v));
        return p;
    }

    TempDir dir_;
    std::unique_ptr<Game> game_;
};

TEST_F(SoundSwitchTest, TheStartScreensSwitchTurnsTheSoundOffAndOnWithoutStartingThePlay) {
    Start();
    EXPECT_EQ(Label("Canvas/Menu/Sound"), "SOUND ON");
    TapOn("Canvas/Menu/Sound");
    EXPECT_EQ(GameController::State, GameState::Starting)
        << "the switch took the press, not the play button";
    EXPECT_EQ(Label("Canvas/Menu/Sound"), "SOUND OFF");
    EXPECT_EQ(engine::Store::Main().GetInt(SoundSwitch::kStoreKey, -1), 0);
    EXPECT_FALSE(engine::AudioSystem::Current()->enabled());
    TapOn("Canvas/Menu/Sound");
    EXPECT_EQ(Label("Canvas/Menu/Sound"), "SOUND ON");
    EXPECT_EQ(engine::Store::Main().GetInt(SoundSwitch::kStoreKey, -1), 1);
    EXPECT_TRUE(engine::AudioSystem::Current()->enabled());
}

TEST_F(SoundSwitchTest, ThePauseCardsSwitchKeepsThePauseAndAPressBesideTheCardResumes) {
    Start();
    TapOn("Canvas/Menu/TapToPlay");
    ASSERT_EQ(GameController::State, GameState::Playing);
    TapOn("Canvas/HUD/PauseButton");
    game_->Frames(1);
    ASSERT_EQ(GameController::State, GameState::Pause);
    TapOn("Canvas/Pause/Card/Sound");
    EXPECT_EQ(GameController::State, GameState::Pause) << "the switch does not end the pause";
    EXPECT_EQ(Label("Canvas/Pause/Card/Sound"), "SOUND OFF");
    EXPECT_EQ(engine::Store::Main().GetInt(SoundSwitch::kStoreKey, -1), 0);
    TapOn("Canvas/Pause/Card/Hint");  // the card's text is not a button: the press goes through
    game_->Frames(1);
    EXPECT_EQ(GameController::State, GameState::Playing) << "tap anywhere to carry on";
}

TEST_F(SoundSwitchTest, AGameStartedWithTheSwitchOffIsSilentAndWithItOnPlaysTheMusic) {
    struct Case {
        int saved;  // -1: never set
        bool heard;
    } cases[] = {{-1, true}, {1, true}, {0, false}};
    for (const Case& c : cases) {
        {
            engine::Store& store = engine::Store::OpenMain(dir_.path());
            if (c.saved < 0)
                store.DeleteKey(SoundSwitch::kStoreKey);
            else
                store.SetInt(SoundSwitch::kStoreKey, c.saved);
            engine::Store::CloseMain();
        }
        Start();
        game_->Frames(120);
        TapOn("Canvas/Menu/TapToPlay");  // a tap, in play: every kind of sound has its chance
        game_->Frames(120);
        engine::SoundClip out = Finish();
        EXPECT_GT(out.frames(), size_t(240 * 800)) << "saved " << c.saved;
        if (c.heard)
            EXPECT_GT(Peak(out), 0.05f) << "saved " << c.saved;
        else
            EXPECT_EQ(Peak(out), 0.0f) << "saved " << c.saved;
    }
}

}  // namespace
