// Debug lines drawn by the renderer in world space: for this frame only (duration 0) or for
// a number of seconds of game time.
#pragma once

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct DebugLine {
    Vector3 a, b;
    Color color;
    double expires = 0;  // game time after which the line goes
    bool depthTest = true;
};

class DebugDraw {
public:
    static constexpr size_t kMaxLines = 65536;  // the oldest go first past this

    static void Line(Vector3 a, Vector3 b, Color color = Color::white(), float duration = 0,
                     bool depthTest = true);
    static void Ray(Vector3 start, Vector3 dir, Color color = Color::white(), float duration = 0,
                    bool depthTest = true) {
        Line(start, start + dir, color, duration, depthTest);
    }
    static const std::vector<DebugLine>& lines() { return lines_; }
    // Drops the lines that are due: the renderers call it at the end of every frame.
    static void Expire(double now);
    static void Clear() { lines_.clear(); }

private:
    static inline std::vector<DebugLine> lines_;
};

}  // namespace engine
