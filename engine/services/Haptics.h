// The haptics service as the game sees it: a single vibration or a vibration pattern.
#pragma once

#include <vector>

namespace engine {

// Main thread only; Tick follows the contract in Analytics.h (once per frame, unscaled seconds).
class Haptics {
public:
    virtual ~Haptics() = default;

    virtual void Vibrate(long milliseconds) = 0;  // replaces any pattern that is playing
    // As a phone's vibrator takes it: durations in milliseconds alternating off, on, off, ...
    // (the first is the wait before the first pulse); `repeat` is the index to loop back to
    // after the last duration, or -1 to play once. Replaces any pattern that is playing.
    virtual void Vibrate(const std::vector<long>& pattern, int repeat) = 0;
    virtual void Cancel() = 0;  // stops a repeating pattern

    virtual void Tick(double unscaledSeconds) { (void)unscaledSeconds; }
};

}  // namespace engine
