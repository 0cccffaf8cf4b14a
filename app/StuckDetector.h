// Tells the autoplay bot that walking towards its goal has stopped paying off: the distance
// has not shrunk by `minProgress` within `window` seconds of game time.
#pragma once

namespace bot {

class StuckDetector {
public:
    StuckDetector(float window = 3, float minProgress = 0.3f)
        : window_(window), minProgress_(minProgress) {}

    void Reset() { started_ = false; }
    // Feeds the distance at game time `now`; true once the bot counts as stuck (then it starts
    // a fresh window, so a detour gets its own chance).
    bool Update(float now, float distance);

private:
    float window_, minProgress_;
    bool started_ = false;
    float since_ = 0, best_ = 0;
};

}  // namespace bot
