/*
 * Forwards the shortcuts for game state, pointer and frame time to GameController, Input and Time
 * on each call; only the rigid body is cached.
 */
#include "game/core/MB.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/GameController.h"

using engine::Input;

bool MB::IsStarting() { return GameController::State == GameState::Starting; }
bool MB::IsPlaying() { return GameController::State == GameState::Playing; }
bool MB::IsPause() { return GameController::State == GameState::Pause; }
bool MB::IsLevelCompleted() { return GameController::State == GameState::LevelCompleted; }
bool MB::IsGameOver() { return GameController::State == GameState::GameOver; }
bool MB::IsSettings() { return GameController::State == GameState::Settings; }
bool MB::IsShifting() { return GameController::State == GameState::Shifting; }

bool MB::IsDown() { return Input::GetMouseButtonDown(0); }
bool MB::IsClick() { return Input::GetMouseButton(0); }
bool MB::IsUp() { return Input::GetMouseButtonUp(0); }
Vector3 MB::MP() {
    Vector3 p = Input::mousePosition();
    return {p.x, p.y, 0};
}
float MB::DT() { return engine::Time::deltaTime(); }

// Looked up on first use and again whenever the cached reference is empty. A failed search is not
// remembered, so a body added later is still found, at the cost of a search per call until then.
engine::Rigidbody* MB::rb() const {
    if (!_rb) _rb = GetComponent<engine::Rigidbody>();
    return _rb.get();
}
