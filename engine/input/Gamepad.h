// The first gamepad's left stick, for walking without a touch screen: game controllers are
// opened as they are plugged in and the stick's position, past its dead zone, goes to
// Input::leftStick().
#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/math/Vector2.h"

namespace engine {

class Gamepad {
public:
    static constexpr float kDeadZone = 0.2f;  // of full deflection: a resting stick drifts

    // Starts SDL's game-controller support once a window (the video subsystem) is up and this
    // many frames have run: starting it reads SDL's controller database (about 2 ms), which the
    // first picture need not wait for. A pad plugged in before is reported as it starts.
    static constexpr std::int64_t kStartFrame = 10;
    static void StartWhenDue(std::int64_t frame);
    // Takes the controller events (plug, unplug, axis); true when it was one of them.
    static bool HandleEvent(const SDL_Event& e);
    // Raw axes (SDL's -32768..32767, y down) to -1..1 with y up, zero inside the dead zone and
    // rescaled past it, so a small push walks slowly rather than jumping to a third of the way.
    static Vector2 StickFromAxes(std::int16_t x, std::int16_t y);

private:
    static inline bool started_ = false;
    static inline SDL_GameController* pad_ = nullptr;
    static inline SDL_JoystickID padId_ = -1;
    static inline std::int16_t x_ = 0, y_ = 0;
};

}  // namespace engine
