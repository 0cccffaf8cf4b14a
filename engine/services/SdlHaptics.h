// Haptics through SDL2's haptic device (a rumble), when the machine has one; every request
// is also kept in a short history, so that headless runs and tests can see what was asked.
#pragma once

#include <deque>
#include <vector>

#include "engine/services/Haptics.h"
#include "engine/services/VibrationPattern.h"

struct _SDL_Haptic;

namespace engine {

struct HapticRequest {
    long milliseconds = 0;      // a single vibration; 0 for a pattern
    std::vector<long> pattern;  // off, on, ... milliseconds; empty for a single vibration
    int repeat = -1;
    bool operator==(const HapticRequest&) const = default;
};

class SdlHaptics : public Haptics {
public:
    static constexpr size_t kHistoryLimit = 64;  // oldest requests are dropped

    SdlHaptics() = default;
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;

    void Vibrate(long milliseconds) override;
    void Vibrate(const std::vector<long>& pattern, int repeat) override;
    void Cancel() override;
    void Tick(double unscaledSeconds) override;  // moves a playing pattern on

    std::vector<HapticRequest> History() const { return {history_.begin(), history_.end()}; }
    bool HasDevice();  // opens the device on first use; false when there is none
    // Pulses the device took, and those it refused (each refusal streak is a warning in the log).
    int PulsesPlayed() const { return pulsesPlayed_; }
    int PulsesRefused() const { return pulsesRefused_; }

private:
    void Remember(HapticRequest request);
    void Pulse(long milliseconds);

    std::deque<HapticRequest> history_;
    VibrationPattern pattern_;
    _SDL_Haptic* device_ = nullptr;
    bool triedDevice_ = false;
    bool subsystem_ = false;
    int pulsesPlayed_ = 0, pulsesRefused_ = 0;
    bool refusing_ = false;
};

}  // namespace engine
