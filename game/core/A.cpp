#include "game/core/A.h"

#include "engine/core/Runtime.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/core/MB.h"
#include "game/leftovers/BotSpawner.h"
#include "game/leftovers/EnvSpawner.h"
#include "game/player/Player.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CanvasController.h"
#include "game/world/LevelSpawner.h"

// These state queries keep no copy: MB is asked at each call, so an answer may change between two
// calls.
bool A::IsStarting() { return MB::IsStarting(); }
bool A::IsPlaying() { return MB::IsPlaying(); }
bool A::IsPause() { return MB::IsPause(); }
bool A::IsLevelCompleted() { return MB::IsLevelCompleted(); }
bool A::IsGameOver() { return MB::IsGameOver(); }
bool A::IsSettings() { return MB::IsSettings(); }
bool A::IsShifting() { return MB::IsShifting(); }

bool A::IsDown() { return MB::IsDown(); }
bool A::IsClick() { return MB::IsClick(); }
bool A::IsUp() { return MB::IsUp(); }
Vector3 A::MP() { return MB::MP(); }
float A::DT() { return MB::DT(); }

GameController* A::GC() { return Singleton<GameController>::Instance(); }
CanvasController* A::CC() { return Singleton<CanvasController>::Instance(); }
CameraController* A::CM() { return Singleton<CameraController>::Instance(); }
GameSettings* A::GS() { return Singleton<GameSettings>::Instance(); }
LevelSpawner* A::LS() { return Singleton<LevelSpawner>::Instance(); }
BotSpawner* A::BS() { return Singleton<BotSpawner>::Instance(); }
EnvSpawner* A::ES() { return Singleton<EnvSpawner>::Instance(); }

Player* A::Player() {
    // The reference tests false once its player is gone, which triggers a new search. A search
    // that finds nothing is not remembered, so without a player every call searches the scene. The
    // leading :: is needed because inside A the plain name means this function.
    if (!_Player) _Player = engine::FindObjectOfType<::Player>();
    return _Player.get();
}

engine::Camera* A::Cam() { return engine::Camera::main(); }
FollowType A::FollowType() { return GC()->followType; }
// Hands out the spawner's own list, not a copy: adding or removing here changes what the spawner
// holds, and may invalidate iterators of a loop already running over it.
std::vector<engine::Ref<Character>>& A::Characters() { return BS()->characters; }
Vector3 A::G() { return engine::Physics::gravity(); }
void A::G(Vector3 gravity) { engine::Physics::setGravity(gravity); }

void A::GameOver(bool isComplete) { GC()->GameOver(isComplete); }
void A::GameOver(bool isComplete, const std::vector<LeaderBoardData*>& datas) { GC()->GameOver(isComplete, datas); }
void A::LevelCompleted() { GC()->LevelCompleted(); }
void A::LevelCompleted(const std::vector<LeaderBoardData*>& datas) { GC()->LevelCompleted(datas); }
// Unlike the game-over and level-completed calls above, this goes to the canvas controller.
void A::Replay(float time) { CC()->Replay(time); }
