// The screen controller: the full-screen panels (start menu, HUD, pause, the two game-over
// panels, new best, level completed), the HUD counters and countdown, the end-screen and
// pause routines, and the reload of the game scene for a replay or the next level.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/Singleton.h"
#include "game/enums/GameState.h"

namespace engine {
class GameObject;
class InputField;
}  // namespace engine
class FormatTxt;
class GameOver;
class HudTime;
class LeaderBoard;
class LevelBar;
class LevelCompleted;
class NewBest;
struct LeaderBoardData;

// Every panel and label is optional: a missing one is skipped without a word, so a scene
// carries only what its game needs. The operations are virtual so that a test can record
// what the game asks the screens to show.
class CanvasController : public Singleton<CanvasController> {
public:
    static void Register();  // its fields, for content

    static constexpr const char* kGameScene = "Main";
    static constexpr const char* kPlayerNameObject = "PlayerName";

    engine::Ref<engine::GameObject> menu;
    engine::Ref<engine::GameObject> hud;
    engine::Ref<::GameOver> gameOverComplete;  // the game ended with isComplete (time ran out)
    engine::Ref<::GameOver> gameOverUnCompleted;
    engine::Ref<::NewBest> newBest;
    engine::Ref<::LevelCompleted> levelCompleted;
    engine::Ref<engine::GameObject> pause;
    engine::Ref<::HudTime> hudTime;  // none: no countdown
    engine::Ref<FormatTxt> hudKills, hudScore, hudBest, hudDiamond, hudCoin, hudLife;
    engine::Ref<LevelBar> hudLevelBar;
    engine::Ref<LeaderBoard> hudLeaderBoard;  // refreshed every frame of play
    GameState tmpGs = GameState::Starting;    // the state a resume restores
    engine::Ref<engine::InputField> playerNameInp;
    float time = 0;  // seconds of countdown spent

    void Start() override;   // only the menu shown; the stored name put in the name field
    void Update() override;  // the HUD board and the countdown, while playing

    virtual void ShowHud();
    virtual void HudScore(float score);
    virtual void HudBest(float best);
    virtual void HudCoin(int coin);
    virtual void HudDiamond(int diamond);
    virtual void HudKills(int kills);
    virtual void HudLife(int life);
    virtual void HudTime(float time);
    virtual void HudLevelBar(int level, float progressScore, float progressBest,
                             const std::string& progressText, int stage);
    virtual void HudLeaderBoard(const std::vector<LeaderBoardData*>& datas);
    // The end screens, each after `time` seconds of game time. They keep copies of the
    // entries for the wait: the characters may be gone by then.
    virtual void GameOver(float time, float score, float best, int level,
                          const std::vector<LeaderBoardData*>& datas, bool isComplete);
    virtual void NewBest(float time, float score, int level,
                         const std::vector<LeaderBoardData*>& datas);
    virtual void LevelCompleted(float time, int level, const std::vector<LeaderBoardData*>& datas);
    // Pause shows the pause panel over the rest, stops time and keeps the state to restore;
    // a pause while already paused keeps the state saved by the first.
    virtual void Pause(float time);
    virtual void Resume(float time);
    // After `time` seconds of game time: time scale 1 and the game scene loaded again.
    virtual void Replay(float time);
    void Play();  // the play button: the typed name stored, then the play started

    static void Show(engine::GameObject* a);
    static void Show(engine::Component* a);
    static void Hide(engine::GameObject* a);
    static void Hide(engine::Component* a);

protected:
    engine::Routine GameOverCor(float time, float score, float best, int level,
                                std::vector<LeaderBoardData> datas, bool isComplete);
    engine::Routine NewBestCor(float time, float score, int level,
                               std::vector<LeaderBoardData> datas);
    engine::Routine LevelCompletedCor(float time, int level, std::vector<LeaderBoardData> datas);
    engine::Routine PauseCor(float time);
    engine::Routine ResumeCor(float time);
    engine::Routine ReplayCor(float time);
};
