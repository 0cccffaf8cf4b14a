// Plays an off/on vibration pattern against frame time: tells its owner when each pulse
// begins and how long it lasts. The device does the timing of a pulse itself.
#pragma once

#include <functional>
#include <vector>

namespace engine {

class VibrationPattern {
public:
    using Pulse = std::function<void(long milliseconds)>;

    // pattern: off, on, off, ... milliseconds (negative counts as 0); repeat: the index to
    // loop back to, or -1. A repeat index outside the pattern, or a repeated part that lasts
    // no time at all, plays once instead.
    void Start(std::vector<long> pattern, int repeat);
    void Stop() { active_ = false; }
    bool IsActive() const { return active_; }

    // Moves on by `seconds`, calling `pulse` for every pulse that begins on the way (pulses
    // that begin at once are sent by Advance(0, ...)). Whole loops of a repeating pattern
    // skipped by a long step are dropped, not played in a burst.
    void Advance(double seconds, const Pulse& pulse);

private:
    std::vector<long> durations_;
    int repeat_ = -1;
    size_t index_ = 0;
    double into_ = 0;  // milliseconds spent in the current duration
    double loopLength_ = 0;
    bool active_ = false;
};

}  // namespace engine
