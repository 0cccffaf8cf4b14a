// Scalar helpers the math value types need for themselves. Gameplay uses toolkit's M.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

inline constexpr float kPi = std::numbers::pi_v<float>;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// t wrapped into [0, length].
inline float Repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

}  // namespace engine
