// The game flow: the state, the play variables, start of a play, game over, level
// completed, progression analytics, and the defaults table of the persistent keys.
#pragma once

#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/BoardSettings.h"
#include "game/base/PlayVariables.h"
#include "game/base/Singleton.h"
#include "game/base/VarTime.h"
#include "game/data/ExtensionData.h"
#include "game/enums/Data.h"
#include "game/enums/FollowType.h"
#include "game/enums/GameState.h"
#include "toolkit/Types.h"

class Ship;
struct LeaderBoardData;

// The play variables (GameController::State, ::Level, ...) are inherited from PlayVariables,
// the leaderboard and name settings from BoardSettings.
class GameController : public Singleton<GameController>,
                       public PlayVariables,
                       public BoardSettings {
public:
    static void Register();  // its fields, for content

    static constexpr int kMaxLevel = kMaxPlayableLevel;  // where the level counter stops

    // The 19 keys with their boxed defaults, in key order; built on first use, never changed.
    static const std::map<Data, DataValue>& Datas();
    static float Best();  // F(Data::Best)
    static bool IsWin();  // B(Data::IsWin)

    // Settings, set on the component in the scene.
    bool isStartButton = false;  // true: only the play button starts a play
    bool isNewBest = true;       // a game over that beats the best shows the new-best screen
    bool isPauseButton = false;  // true: only the resume button resumes
    float gameTime = 120;        // seconds of the HUD countdown
    float gameOverWaitTime = 0;
    float levelCompletedWaitTime = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationQuit() override;

    void Play();
    // Both end a play only while Playing; any other state ignores them.
    void GameOver(bool isComplete);
    void GameOver(bool isComplete, const std::vector<LeaderBoardData*>& datas);
    void LevelCompleted();
    void LevelCompleted(const std::vector<LeaderBoardData*>& datas);
    void OnPlayStarted();  // the level-start analytics event

    // The delayed set of VarTime, as a routine of this component: it ends with the scene.
    template <class V>
    void VarTimeSet(engine::Component* obj, std::string name, V value, float time) {
        StartRoutine(VarTimeSetCor<V>(engine::Ref<engine::Component>(obj), std::move(name),
                                      std::move(value), time));
    }

    static std::string LevelName(int level);  // "level_" + at least five digits: level_00007

private:
    void OnBuildFinished(Ship* ship);

    // The level on this island: Level moves on when the ship is finished, but the HUD keeps
    // showing the island being played until the next one loads.
    int playedLevel = 1;

    template <class V>
    static engine::Routine VarTimeSetCor(engine::Ref<engine::Component> obj, std::string name,
                                         V value, float time);
};

template <class V>
engine::Routine GameController::VarTimeSetCor(engine::Ref<engine::Component> obj, std::string name,
                                              V value, float time) {
    using engine::TypeRegistry;
    // Restamp the old value: a delayed set that started earlier sees the newer stamp and gives way.
    auto rec = TypeRegistry::GetField<VarTime<V>>(obj.get(), name);
    if (!rec ||
        !TypeRegistry::SetField(obj.get(), name, VarTime<V>(rec->value, engine::Time::time())))
        co_return;
    co_await engine::Seconds{time + 0.001f};
    if (!obj) co_return;
    rec = TypeRegistry::GetField<VarTime<V>>(obj.get(), name);
    if (rec && engine::Time::time() >= rec->time + time)
        TypeRegistry::SetField(obj.get(), name, VarTime<V>(std::move(value), engine::Time::time()));
}

template <class T>
void VarTime<T>::Set(engine::Component* obj, std::string name, T value, float delay) {
    Singleton<GameController>::Instance()->VarTimeSet(obj, std::move(name), std::move(value),
                                                      delay);
}
