#include "game/demo/DemoPlayState.h"

#include "engine/core/TypeRegistry.h"
#include "game/base/PlayVariables.h"

void DemoPlayState::Awake() { PlayVariables::State = GameState::Playing; }

void DemoPlayState::OnDestroy() { PlayVariables::State = GameState::Starting; }

void DemoPlayState::Register() { engine::TypeRegistry::Register<DemoPlayState>("DemoPlayState"); }
