#include "game/base/MB.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/PlayVariables.h"

using engine::Input;

bool MB::IsStarting() { return PlayVariables::State == GameState::Starting; }
bool MB::IsPlaying() { return PlayVariables::State == GameState::Playing; }
bool MB::IsPause() { return PlayVariables::State == GameState::Pause; }
bool MB::IsLevelCompleted() { return PlayVariables::State == GameState::LevelCompleted; }
bool MB::IsGameOver() { return PlayVariables::State == GameState::GameOver; }
bool MB::IsSettings() { return PlayVariables::State == GameState::Settings; }
bool MB::IsShifting() { return PlayVariables::State == GameState::Shifting; }

bool MB::IsDown() { return Input::GetMouseButtonDown(0); }
bool MB::IsClick() { return Input::GetMouseButton(0); }
bool MB::IsUp() { return Input::GetMouseButtonUp(0); }
Vector3 MB::MP() {
    Vector3 p = Input::mousePosition();
    return {p.x, p.y, 0};
}
float MB::DT() { return engine::Time::deltaTime(); }

engine::Rigidbody* MB::rb() const {
    if (!_rb) _rb = GetComponent<engine::Rigidbody>();
    return _rb.get();
}
