/*
 * Puts the program-wide game clock back to its starting values, including the default time scale
 * and target rate.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::Reset() {
    deltaTime_ = unscaledDeltaTime_ = fixedStepFraction_ = 0;
    fixedDeltaTime_ = 0.02f;
    time_ = fixedTime_ = unscaledTime_ = levelLoadTime_ = 0;
    frameCount_ = 0;
    timeScale_ = 1;
    targetFrameRate_ = 60;
    inFixedStep_ = false;
}

}  // namespace engine
