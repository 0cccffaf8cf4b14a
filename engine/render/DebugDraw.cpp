/*
 * Keeps one shared, capped list of debug lines, each stamped with its expiry in game time.
 */
#include "engine/render/DebugDraw.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {

void DebugDraw::Line(Vector3 a, Vector3 b, Color color, float duration, bool depthTest) {
    // Dropping a quarter (16384 lines) at once avoids shifting the whole list on every call.
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 4);
    lines_.push_back({a, b, color, Time::timeAsDouble() + std::max(0.0f, duration), depthTest});
}

void DebugDraw::Expire(double now) {
    std::erase_if(lines_, [now](const DebugLine& l) { return l.expires <= now + 1e-9; });
}

}  // namespace engine
