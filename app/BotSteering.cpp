#include "app/BotSteering.h"

#include <cmath>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "toolkit/M.h"

using engine::Vector2;
using engine::Vector3;

namespace bot {

namespace {

Vector3 Flat(Vector3 v) {
    v.y = 0;
    float len = std::sqrt(v.x * v.x + v.z * v.z);
    // Too short to have a direction; FreeHeading answers the zero with no heading.
    if (len < 1e-6f) return {};
    return {v.x / len, 0, v.z / len};
}

Vector3 Turn(Vector3 dir, float degrees) {  // about +y: positive turns +z towards +x
    float r = degrees * M::PI / 180.0f, c = std::cos(r), s = std::sin(r);
    return {dir.x * c + dir.z * s, 0, -dir.x * s + dir.z * c};
}

}  // namespace

Vector2 JoystickFinger(Vector2 anchor, Vector3 dir, float pixels) {
    Vector3 d = Flat(dir);
    return {anchor.x + d.x * pixels, anchor.y + d.z * pixels};
}

float TurnSide(Vector3 want, Vector3 got) {
    float cross = want.z * got.x - want.x * got.z;  // > 0: turned from +z towards +x
    return std::abs(cross) < 1e-4f ? 0.0f : cross > 0 ? 1.0f : -1.0f;
}

std::optional<Vector3> FreeHeading(Vector3 want, const std::function<bool(Vector3)>& blocked,
                                   float stepDegrees, float side) {
    Vector3 d = Flat(want);
    if (d.x == 0 && d.z == 0) return std::nullopt;
    if (!blocked(d)) return d;
    auto sweep = [&](std::initializer_list<float> sides) -> std::optional<Vector3> {
        for (float a = stepDegrees; a <= 180.0f + 1e-3f; a += stepDegrees) {
            for (float s : sides) {
                Vector3 c = Turn(d, a * s);
                if (!blocked(c)) return c;
                if (a >= 180.0f) break;  // both sides are the same heading
            }
        }
        return std::nullopt;
    };
    if (side == 0) return sweep({1.0f, -1.0f});
    const float first = side < 0 ? -1.0f : 1.0f;
    if (auto h = sweep({first})) return h;
    return sweep({-first});
}

std::optional<Vector2> ScreenPointOf(const engine::Camera& camera, Vector3 world) {
    Vector3 s = camera.WorldToScreenPoint(world);
    if (!(s.z > 0) || !std::isfinite(s.x) || !std::isfinite(s.y)) return std::nullopt;
    if (s.x < 0 || s.y < 0 || s.x >= float(engine::Screen::width()) ||
        s.y >= float(engine::Screen::height()))
        return std::nullopt;
    return Vector2{s.x, s.y};
}

}  // namespace bot
