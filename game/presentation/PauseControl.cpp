#include "game/presentation/PauseControl.h"

#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "game/base/A.h"
#include "game/presentation/CanvasController.h"

using engine::Input;
using engine::KeyCode;

bool PauseControl::TogglePressed() {
    return Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::P) ||
           Input::GetKeyDown(KeyCode::Back);
}

void PauseControl::Update() {
    if (!TogglePressed()) return;
    // Other states (start screen, end cards, the settings panel) keep their own keys.
    if (IsPlaying())
        A::CC()->Pause(0);
    else if (IsPause())
        A::CC()->Resume(0);
}

void PauseControl::OnApplicationPause(bool paused) {
    if (paused && IsPlaying()) A::CC()->Pause(0);
}

void PauseControl::Register() { engine::TypeRegistry::Register<PauseControl>("PauseControl"); }
