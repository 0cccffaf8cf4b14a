#include "game/presentation/CanvasController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/InputField.h"
#include "game/base/A.h"
#include "game/base/LeaderBoardData.h"
#include "game/base/PlayVariables.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/presentation/FormatTxt.h"
#include "game/presentation/GameOver.h"
#include "game/presentation/HudTime.h"
#include "game/presentation/LeaderBoard.h"
#include "game/presentation/LevelBar.h"
#include "game/presentation/LevelCompleted.h"
#include "game/presentation/NewBest.h"

using engine::GameObject;

namespace {

// The active scene object of that name, or null.
GameObject* FindActive(const char* name) {
    for (engine::Transform* t : engine::FindObjectsOfType<engine::Transform>(false))
        if (t->gameObject()->name() == name && t->gameObject()->activeInHierarchy())
            return t->gameObject();
    return nullptr;
}

}  // namespace

void CanvasController::Show(GameObject* a) {
    if (a) a->SetActive(true);
}
// Acts on the component's whole object, not just on the component.
void CanvasController::Show(engine::Component* a) {
    if (a) a->gameObject()->SetActive(true);
}
void CanvasController::Hide(GameObject* a) {
    if (a) a->SetActive(false);
}
void CanvasController::Hide(engine::Component* a) {
    if (a) a->gameObject()->SetActive(false);
}

void CanvasController::Start() {
    Show(menu.get());
    Hide(hud.get());
    Hide(gameOverComplete.get());
    Hide(gameOverUnCompleted.get());
    Hide(newBest.get());
    Hide(levelCompleted.get());
    Hide(pause.get());

    // The menu is showing now, so a name field on it is found.
    GameObject* nameObj = FindActive(kPlayerNameObject);
    engine::InputField* field = nameObj ? nameObj->GetComponent<engine::InputField>() : nullptr;
    if (!field) return;
    playerNameInp = field;
    PlayVariables::PlayerName = Str(Data::PlayerName);
    field->SetTextWithoutNotify(PlayVariables::PlayerName);
}

void CanvasController::Update() {
    if (!IsPlaying()) return;
    if (hudLeaderBoard) HudLeaderBoard(LeaderBoardData::GetDatas());
    if (!hudTime) return;
    time += DT();
    float remaining = PlayVariables::GameTime - time;
    if (remaining > 0) {
        HudTime(remaining);
    } else {
        HudTime(0);
        A::GameOver(true);  // leaves Playing, so it is called once
    }
}

void CanvasController::Play() {
    if (playerNameInp) PlayVariables::PlayerName = playerNameInp->text;
    ExtensionData::Set(Data::PlayerName, PlayVariables::PlayerName);
    LeaderBoardData::SetPlayerData(PlayVariables::PlayerName);
    A::Play();
}

void CanvasController::ShowHud() {
    Hide(menu.get());
    Show(hud.get());
}

void CanvasController::HudScore(float score) {
    if (hudScore) hudScore->Data(score);
}
void CanvasController::HudBest(float best) {
    if (hudBest) hudBest->Data(best);
}
void CanvasController::HudCoin(int coin) {
    if (hudCoin) hudCoin->Data(float(coin));
}
void CanvasController::HudDiamond(int diamond) {
    if (hudDiamond) hudDiamond->Data(float(diamond));
}
void CanvasController::HudKills(int kills) {
    if (hudKills) hudKills->Data(float(kills));
}
void CanvasController::HudLife(int life) {
    if (hudLife) hudLife->Data(float(life));
}
void CanvasController::HudTime(float time_) {
    if (hudTime) hudTime->Data(time_);
}
void CanvasController::HudLevelBar(int level, float progressScore, float progressBest,
                                   const std::string& progressText, int stage) {
    if (hudLevelBar) hudLevelBar->Data(level, progressScore, progressBest, progressText, stage);
}

void CanvasController::HudLeaderBoard(const std::vector<LeaderBoardData*>& datas) {
    if (hudLeaderBoard) hudLeaderBoard->Data(datas);
}

void CanvasController::GameOver(float time_, float score, float best, int level,
                                const std::vector<LeaderBoardData*>& datas, bool isComplete) {
    StartRoutine(
        GameOverCor(time_, score, best, level, LeaderBoardData::Copies(datas), isComplete));
}
void CanvasController::NewBest(float time_, float score, int level,
                               const std::vector<LeaderBoardData*>& datas) {
    StartRoutine(NewBestCor(time_, score, level, LeaderBoardData::Copies(datas)));
}
void CanvasController::LevelCompleted(float time_, int level,
                                      const std::vector<LeaderBoardData*>& datas) {
    StartRoutine(LevelCompletedCor(time_, level, LeaderBoardData::Copies(datas)));
}
void CanvasController::Pause(float time_) { StartRoutine(PauseCor(time_)); }
void CanvasController::Resume(float time_) { StartRoutine(ResumeCor(time_)); }
void CanvasController::Replay(float time_) { StartRoutine(ReplayCor(time_)); }

engine::Routine CanvasController::GameOverCor(float time_, float score, float best, int level,
                                              std::vector<LeaderBoardData> datas, bool isComplete) {
    co_await engine::Seconds{time_};
    ::GameOver* panel = isComplete ? gameOverComplete.get() : gameOverUnCompleted.get();
    if (!panel) co_return;  // the HUD stays
    Hide(hud.get());
    Show(panel);
    panel->Data(score, best, level, LeaderBoardData::Pointers(datas));
}

engine::Routine CanvasController::NewBestCor(float time_, float score, int level,
                                             std::vector<LeaderBoardData> datas) {
    co_await engine::Seconds{time_};
    if (!newBest) co_return;
    Hide(hud.get());
    Show(newBest.get());
    newBest->Data(score, level, LeaderBoardData::Pointers(datas));
}

engine::Routine CanvasController::LevelCompletedCor(float time_, int level,
                                                    std::vector<LeaderBoardData> datas) {
    co_await engine::Seconds{time_};
    if (!levelCompleted) co_return;
    Hide(hud.get());
    Show(levelCompleted.get());
    levelCompleted->Data(level, LeaderBoardData::Pointers(datas));
}

engine::Routine CanvasController::PauseCor(float time_) {
    co_await engine::Seconds{time_};
    if (!pause) co_return;
    Show(pause.get());
    engine::Time::setTimeScale(0);
    // A second pause must not make Pause the state to come back to.
    if (PlayVariables::State == GameState::Pause) co_return;
    tmpGs = PlayVariables::State;
    PlayVariables::State = GameState::Pause;
}

engine::Routine CanvasController::ResumeCor(float time_) {
    co_await engine::Seconds{time_};
    if (!pause) co_return;
    // The press that asked for it may have opened the settings panel over the pause card: the
    // pause stays for the panel to come back to.
    if (PlayVariables::State == GameState::Settings) co_return;
    Hide(pause.get());
    engine::Time::setTimeScale(1);
    PlayVariables::State = tmpGs;
}

engine::Routine CanvasController::ReplayCor(float time_) {
    co_await engine::Seconds{time_};
    // The time scale belongs to the engine, not to the scene, so a replay from the pause panel
    // would otherwise load a game that stands still.
    engine::Time::setTimeScale(1);
    engine::Runtime::Current().LoadScene(kGameScene);
}

void CanvasController::Register() {
    engine::TypeRegistry::Register<CanvasController>("CanvasController")
        .Field("menu", &CanvasController::menu)
        .Field("hud", &CanvasController::hud)
        .Field("gameOverComplete", &CanvasController::gameOverComplete)
        .Field("gameOverUnCompleted", &CanvasController::gameOverUnCompleted)
        .Field("newBest", &CanvasController::newBest)
        .Field("levelCompleted", &CanvasController::levelCompleted)
        .Field("pause", &CanvasController::pause)
        .Field("hudTime", &CanvasController::hudTime)
        .Field("hudKills", &CanvasController::hudKills)
        .Field("hudScore", &CanvasController::hudScore)
        .Field("hudBest", &CanvasController::hudBest)
        .Field("hudDiamond", &CanvasController::hudDiamond)
        .Field("hudCoin", &CanvasController::hudCoin)
        .Field("hudLife", &CanvasController::hudLife)
        .Field("hudLevelBar", &CanvasController::hudLevelBar)
        .Field("hudLeaderBoard", &CanvasController::hudLeaderBoard)
        .Field("tmpGs", &CanvasController::tmpGs)
        .Field("time", &CanvasController::time);
}
