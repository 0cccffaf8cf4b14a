#include "game/demo/DemoPlayState.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/GameController.h"

void DemoPlayState::Awake() { GameController::State = GameState::Playing; }

void DemoPlayState::OnDestroy() { GameController::State = GameState::Starting; }

void DemoPlayState::Register() { engine::TypeRegistry::Register<DemoPlayState>("DemoPlayState"); }
