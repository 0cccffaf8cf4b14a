#include "engine/input/Gamepad.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"

namespace engine {

void Gamepad::StartWhenDue(std::int64_t frame) {
    if (started_ || frame < kStartFrame || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    started_ = true;
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);  // without one, the stick just stays at zero
}

bool Gamepad::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (!pad_) {
                pad_ = SDL_GameControllerOpen(e.cdevice.which);
                if (pad_) padId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad_));
            }
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (pad_ && e.cdevice.which == padId_) {
                SDL_GameControllerClose(pad_);
                pad_ = nullptr;
                padId_ = -1;
                x_ = y_ = 0;
                Input::stick_ = {};
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which != padId_) return true;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) x_ = e.caxis.value;
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) y_ = e.caxis.value;
            Input::stick_ = StickFromAxes(x_, y_);
            return true;
        default:
            return false;
    }
}

Vector2 Gamepad::StickFromAxes(std::int16_t x, std::int16_t y) {
    Vector2 v{std::max(-1.0f, float(x) / 32767.0f), -std::max(-1.0f, float(y) / 32767.0f)};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length <= kDeadZone) return {};
    const float scaled = std::min(1.0f, (length - kDeadZone) / (1 - kDeadZone));
    return v * (scaled / length);
}

}  // namespace engine
