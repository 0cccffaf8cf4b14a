// A's access to the singletons and the player, and its game-flow wrappers. They live here, in
// the flow, the one folder that sees every component they hand out; A.h, in the base, only
// names them, so that every subsystem can use A without depending on the others.
#include "game/base/A.h"

#include "engine/core/Object.h"
#include "game/base/GameSettings.h"
#include "game/base/Player.h"
#include "game/flow/GameController.h"
#include "game/leftovers/BotSpawner.h"
#include "game/leftovers/EnvSpawner.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CanvasController.h"
#include "game/world/LevelSpawner.h"

GameController* A::GC() { return Singleton<GameController>::Instance(); }
CanvasController* A::CC() { return Singleton<CanvasController>::Instance(); }
CameraController* A::CM() { return Singleton<CameraController>::Instance(); }
GameSettings* A::GS() { return Singleton<GameSettings>::Instance(); }
LevelSpawner* A::LS() { return Singleton<LevelSpawner>::Instance(); }
BotSpawner* A::BS() { return Singleton<BotSpawner>::Instance(); }
EnvSpawner* A::ES() { return Singleton<EnvSpawner>::Instance(); }

Player* A::Player() {
    if (!_Player) _Player = engine::FindObjectOfType<::Player>();
    return _Player.get();
}

FollowType A::FollowType() { return GC()->followType; }
BoardSettings* A::Board() { return GC(); }
engine::Transform* A::GCTf() { return GC()->tf(); }
void A::CameraShake(float duration, float magnitude) {
    if (auto* cam = engine::FindObjectOfType<CameraController>()) cam->Shake(duration, magnitude);
}
std::vector<engine::Ref<Character>>& A::Characters() { return BS()->characters; }

void A::Play() { GC()->Play(); }
void A::GameOver(bool isComplete) { GC()->GameOver(isComplete); }
void A::GameOver(bool isComplete, const std::vector<LeaderBoardData*>& datas) {
    GC()->GameOver(isComplete, datas);
}
void A::LevelCompleted() { GC()->LevelCompleted(); }
void A::LevelCompleted(const std::vector<LeaderBoardData*>& datas) { GC()->LevelCompleted(datas); }
void A::Replay(float time) { CC()->Replay(time); }
void A::HudCoin(int coin) { CC()->HudCoin(coin); }
