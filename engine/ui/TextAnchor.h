// Where text sits inside its rectangle: three vertical bands times three horizontal ones.
#pragma once

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

void RegisterTextAnchor();  // its value names, for content

inline float TextAnchorX(TextAnchor a) { return float(int(a) % 3) * 0.5f; }  // 0 left, 1 right
inline float TextAnchorY(TextAnchor a) {
    return 1.0f - float(int(a) / 3) * 0.5f;
}  // 1 top, 0 bottom

}  // namespace engine
