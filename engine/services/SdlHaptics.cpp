#include "engine/services/SdlHaptics.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine {

SdlHaptics::~SdlHaptics() {
    // The device has to be closed before its subsystem is shut down.
    if (device_) SDL_HapticClose(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

bool SdlHaptics::HasDevice() {
    if (triedDevice_) return device_ != nullptr;
    triedDevice_ = true;
    // Opened lazily: most runs (tests, bots, desktops) never vibrate, and many have no device.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0) subsystem_ = true;
    for (int i = 0; subsystem_ && i < SDL_NumHaptics() && !device_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) {
            device_ = h;
            const char* name = SDL_HapticName(i);
            Log::Message(std::string("haptics: vibrating through ") +
                         (name ? name : "a haptic device"));
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
    if (!device_) Log::Message("haptics: no haptic device; pulses are recorded only");
    return device_ != nullptr;
}

void SdlHaptics::Remember(HapticRequest request) {
    history_.push_back(std::move(request));
    if (history_.size() > kHistoryLimit) history_.pop_front();
}

void SdlHaptics::Pulse(long milliseconds) {
    if (milliseconds <= 0 || !HasDevice()) return;
    if (SDL_HapticRumblePlay(device_, 1.0f, static_cast<Uint32>(milliseconds)) == 0) {
        ++pulsesPlayed_;
        refusing_ = false;
        return;
    }
    // A device that refuses pulses is said so once per run of refusals, not once per pulse.
    ++pulsesRefused_;
    if (!refusing_)
        Log::Warning(std::string("haptics: the device refused a pulse (") + SDL_GetError() + ")");
    refusing_ = true;
}

void SdlHaptics::Vibrate(long milliseconds) {
    Remember({milliseconds, {}, -1});
    // Stopped first, or the next Tick could play the old pattern over this pulse.
    pattern_.Stop();
    Pulse(milliseconds);
}

void SdlHaptics::Vibrate(const std::vector<long>& pattern, int repeat) {
    Remember({0, pattern, repeat});
    pattern_.Start(pattern, repeat);
    pattern_.Advance(0, [this](long ms) { Pulse(ms); });
}

void SdlHaptics::Cancel() {
    pattern_.Stop();
    // Uses device_ directly, so cancelling does not open a device.
    if (device_) SDL_HapticRumbleStop(device_);
}

void SdlHaptics::Tick(double unscaledSeconds) {
    if (pattern_.IsActive()) pattern_.Advance(unscaledSeconds, [this](long ms) { Pulse(ms); });
}

}  // namespace engine
