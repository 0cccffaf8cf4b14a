#include "app/BotSteering.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

using engine::Vector2;
using engine::Vector3;

namespace bot {

namespace {

Vector3 Flat(Vector3 v) {
    v.y = 0;
    float len = std::sqrt(v.x * v.x + v.z * v.z);
    if (len < 1e-6f) return {};
    return {v.x / len, 0, v.z / len};
}

Vector3 Turn(Vector3 dir, float degrees) {  // about +y: positive turns +z towards +x
    float r = degrees * 3.14159265f / 180.0f, c = std::cos(r), s = std::sin(r);
    return {dir.x * c + dir.z * s, 0, -dir.x * s + dir.z * c};
}

}  // namespace

Vector2 JoystickFinger(Vector2 anchor, Vector3 dir, float pixels) {
    Vector3 d = Flat(dir);
    return {anchor.x + d.x * pixels, anchor.y + d.z * pixels};
}

std::optional<Vector3> FreeHeading(Vector3 want, const std::function<bool(Vector3)>& blocked, float stepDegrees) {
    Vector3 d = Flat(want);
    if (d.x == 0 && d.z == 0) return std::nullopt;
    if (!blocked(d)) return d;
    for (float a = stepDegrees; a <= 180.0f + 1e-3f; a += stepDegrees) {
        for (float side : {1.0f, -1.0f}) {
            Vector3 c = Turn(d, a * side);
            if (!blocked(c)) return c;
            if (a >= 180.0f) break;  // both sides are the same heading
        }
    }
    return std::nullopt;
}

std::optional<Vector2> ScreenPointOf(const engine::Camera& camera, Vector3 world) {
    Vector3 s = camera.WorldToScreenPoint(world);
    if (!(s.z > 0) || !std::isfinite(s.x) || !std::isfinite(s.y)) return std::nullopt;
    if (s.x < 0 || s.y < 0 || s.x >= float(engine::Screen::width()) || s.y >= float(engine::Screen::height()))
        return std::nullopt;
    return Vector2{s.x, s.y};
}

}  // namespace bot
