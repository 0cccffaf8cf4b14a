#include "game/flow/GameController.h"

#include <cstdlib>

#include "engine/services/Services.h"
#include "engine/store/Store.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/LeaderBoardData.h"
#include "game/data/DataDefaults.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/presentation/CanvasController.h"
#include "game/world/LevelSpawner.h"
#include "toolkit/M.h"

using engine::ProgressionStatus;
using engine::Services;

namespace {

// The installation's first start reports one empty level, so that funnels begin at zero.
constexpr const char* kLevelZeroKey = "LevelZero";

}  // namespace

const std::map<Data, DataValue>& GameController::Datas() { return DataDefaults(); }

float GameController::Best() { return F(Data::Best); }
bool GameController::IsWin() { return B(Data::IsWin); }

std::string GameController::LevelName(int level) {
    std::string digits = std::to_string(std::abs((long long)level));
    if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
    return std::string("level_") + (level < 0 ? "-" : "") + digits;
}

void GameController::Awake() { engine::Time::setTargetFrameRate(60); }

void GameController::Start() {
    State = GameState::Starting;
    GameTime = gameTime;

    Score = F(Data::Score);
    Coin = I(Data::Coin);
    Diamond = I(Data::Diamond);
    Level = I(Data::Level);
    playedLevel = Level;
    IsVibration = B(Data::IsVibration);
    PlayerSkinIdx = I(Data::PlayerSkinIdx);
    Kills = 0;
    Life = 1;
    MachineLevel = I(Data::MachineLevel);
    MachineSpeed = I(Data::MachineSpeed);
    GamePorgress = I(Data::GameProgress);
    MachineCap = I(Data::MachineCap);
    PlayerSpeedLvl = I(Data::PlayerSpeedLvl);
    PlayerCap = I(Data::PlayerCap);
    AssetType = I(Data::AssetType);
    FloorIdx = I(Data::FloorIdx);
    AxeLevel = I(Data::AxeLevel);

    CanvasController* cc = A::CC();
    cc->HudScore(Score);
    cc->HudBest(Best());
    cc->HudCoin(Coin);
    cc->HudDiamond(Diamond);
    cc->HudKills(Kills);
    cc->HudLife(Life);
    cc->HudLevelBar(playedLevel, 0, 0, "", 1);

    A::LS()->Init();

    engine::Store& store = engine::Store::Main();
    if (store.GetInt(kLevelZeroKey, 0) == 0) {
        store.SetInt(kLevelZeroKey, 1);
        std::string zero = LevelName(0);
        Services::GetAnalytics().ProgressionEvent(ProgressionStatus::Start, zero);
        Services::GetAnalytics().ProgressionEvent(ProgressionStatus::Complete, zero);
    }

    Singleton<EventManager>::Instance()->OnBuildFinished.AddListener(
        this, [this](Ship* ship) { OnBuildFinished(ship); });
}

void GameController::Update() {
    if (IsStarting() && !isStartButton && IsDown()) Play();
    if (IsPause() && !isPauseButton && IsDown()) A::CC()->Resume(0);
    A::CC()->HudLevelBar(playedLevel, 0, 0, "", 1);
}

void GameController::OnApplicationQuit() {
    engine::Time::setTimeScale(1);
    ExtensionData::Set(Data::Score, 0.0f);
}

void GameController::Play() {
    State = GameState::Playing;
    A::CC()->ShowHud();
    OnPlayStarted();
}

void GameController::OnPlayStarted() {
    Services::GetAnalytics().ProgressionEvent(ProgressionStatus::Start, LevelName(Level));
}

void GameController::GameOver(bool isComplete) {
    GameOver(isComplete, LeaderBoardData::GetDatas());
}

void GameController::GameOver(bool isComplete, const std::vector<LeaderBoardData*>& datas) {
    if (State != GameState::Playing) return;
    Services::GetAnalytics().ProgressionEvent(ProgressionStatus::Fail, LevelName(Level),
                                              M::TruncateInt(Score));
    LeaderBoardData::RemoveNames();
    State = GameState::GameOver;
    const bool newBest = Best() < Score;
    {
        DataGroup group;  // the lost play is saved whole: the flag, the score and the best
        ExtensionData::Set(Data::IsWin, false);
        ExtensionData::Set(Data::Score, 0.0f);
        if (newBest) ExtensionData::Set(Data::Best, Score);
    }
    if (newBest && isNewBest) {
        A::CC()->NewBest(gameOverWaitTime, Score, Level, datas);
        return;
    }
    A::CC()->GameOver(gameOverWaitTime, Score, Best(), Level, datas, isComplete);
}

void GameController::LevelCompleted() { LevelCompleted(LeaderBoardData::GetDatas()); }

void GameController::LevelCompleted(const std::vector<LeaderBoardData*>& datas) {
    if (State != GameState::Playing) return;
    // The build-finished listener has already advanced Level: Level - 1 is the one just played.
    Services::GetAnalytics().ProgressionEvent(ProgressionStatus::Complete, LevelName(Level - 1),
                                              M::TruncateInt(Score));
    State = GameState::LevelCompleted;
    {
        DataGroup group;  // the won level is saved whole
        ExtensionData::Set(Data::IsWin, true);
        ExtensionData::Set(Data::Score, Score);
        ExtensionData::Set(Data::GameProgress, 0);
    }
    engine::Store::Main().Backup();  // the copy a damaged save falls back to
    A::CC()->LevelCompleted(levelCompletedWaitTime, Level - 1, datas);
}

// Called inside the ship's group: the last part, this and the reset reach the save together.
void GameController::OnBuildFinished(Ship* /*ship*/) {
    Level = Level < kMaxLevel ? Level + 1 : kMaxLevel;
    ExtensionData::Set(Data::Level, Level);
    ExtensionData::Set(Data::GameProgress, 0);
}

// The game controller starts after every other component of its scene: the listeners of the
// level loader's events (which it raises during its start) add themselves at their own start.
void GameController::Register() {
    engine::TypeRegistry::Register<GameController>("GameController")
        .Order(100)
        .Field("isStartButton", &GameController::isStartButton)
        .Field("isNewBest", &GameController::isNewBest)
        .Field("isPauseButton", &GameController::isPauseButton)
        .Field("gameTime", &GameController::gameTime)
        .Field("gameOverWaitTime", &GameController::gameOverWaitTime)
        .Field("levelCompletedWaitTime", &GameController::levelCompletedWaitTime)
        .Field("isLbhBgColConst", &GameController::isLbhBgColConst)
        .Field("LbhPlayerCol", &GameController::LbhPlayerCol)
        .Field("LbhBotCol", &GameController::LbhBotCol)
        .Field("isLbgNameUseCol", &GameController::isLbgNameUseCol)
        .Field("LbgPlayerCol", &GameController::LbgPlayerCol)
        .Field("LbgBotCol", &GameController::LbgBotCol)
        .Field("showFollowLive", &GameController::showFollowLive)
        .Field("followType", &GameController::followType)
        .Field("isNameUppercase", &GameController::isNameUppercase)
        .Field("playerCol", &GameController::playerCol)
        .Field("botCols", &GameController::botCols);
}
