// Game time. deltaTime is the frame time times timeScale (0 while paused); time is the sum of
// scaled frame times; inside FixedUpdate, deltaTime is the fixed step and time the fixed time.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static float fixedDeltaTime() { return fixedDeltaTime_; }
    static float time() { return float(inFixedStep_ ? fixedTime_ : time_); }
    static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
    static float fixedTime() { return float(fixedTime_); }
    // How far the frame has gone past the last fixed step, in steps (0 to 1): where drawn
    // poses sit between the last two physics states. Set once the frame's steps are done.
    static float fixedStepFraction() { return fixedStepFraction_; }
    static float unscaledTime() { return float(unscaledTime_); }
    static double unscaledTimeAsDouble() { return unscaledTime_; }
    static float timeSinceLevelLoad() { return float(time_ - levelLoadTime_); }
    static std::int64_t frameCount() { return frameCount_; }
    static float timeScale() { return timeScale_; }
    static void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    static int targetFrameRate() { return targetFrameRate_; }
    static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    static bool inFixedStep() { return inFixedStep_; }

private:
    friend class Runtime;
    static void Reset();
    static inline float fixedStepFraction_ = 0;
    static inline float deltaTime_ = 0, unscaledDeltaTime_ = 0, fixedDeltaTime_ = 0.02f;
    static inline double time_ = 0, fixedTime_ = 0, unscaledTime_ = 0, levelLoadTime_ = 0;
    static inline std::int64_t frameCount_ = 0;
    static inline float timeScale_ = 1;
    static inline int targetFrameRate_ = 60;
    static inline bool inFixedStep_ = false;
};

}  // namespace engine
