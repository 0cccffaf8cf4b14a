// The static access point for code that is not a component: state and pointer shortcuts,
// the singletons, player, camera, gravity and the game-flow wrappers.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/enums/FollowType.h"
#include "toolkit/Types.h"

namespace engine {
class Camera;
}
class BotSpawner;
class CameraController;
class CanvasController;
class Character;
class EnvSpawner;
class GameController;
class GameSettings;
class LevelSpawner;
class Player;
struct LeaderBoardData;

struct A {
    A() = delete;

    static bool IsStarting();
    static bool IsPlaying();
    static bool IsPause();
    static bool IsLevelCompleted();
    static bool IsGameOver();
    static bool IsSettings();
    static bool IsShifting();

    static bool IsDown();
    static bool IsClick();
    static bool IsUp();
    static Vector3 MP();
    static float DT();

    // The singletons (never null).
    static GameController* GC();
    static CanvasController* CC();
    static CameraController* CM();
    static GameSettings* GS();
    static LevelSpawner* LS();
    static BotSpawner* BS();
    static EnvSpawner* ES();

    static ::Player* Player();     // the scene's player, cached while it lives; null when none
    static engine::Camera* Cam();  // the main camera, looked up on every call; null when none
    static ::FollowType FollowType();                      // A::GC()->followType
    static std::vector<engine::Ref<Character>>& Characters();  // the bot spawner's list
    static Vector3 G();  // physics gravity
    static void G(Vector3 gravity);

    static void GameOver(bool isComplete);
    static void GameOver(bool isComplete, const std::vector<LeaderBoardData*>& datas);
    static void LevelCompleted();  // the hub's listener for the player boarding the ship
    static void LevelCompleted(const std::vector<LeaderBoardData*>& datas);
    static void Replay(float time);  // the screens' replay: "Main" again after `time` seconds

private:
    static inline engine::Ref<::Player> _Player;
};
