// How the autoplay bot turns "walk that way" into a finger on the floating joystick, finds a
// free heading around what blocks it, and where a world point lies on the screen.
#pragma once

#include <functional>
#include <optional>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
}

namespace bot {

// The finger for walking along the horizontal world direction `dir`: the steering maps screen
// right onto world +x and screen up onto world +z whatever the camera does, so the finger sits
// `pixels` from the anchor in that direction. A zero direction leaves the finger on the anchor.
engine::Vector2 JoystickFinger(engine::Vector2 anchor, engine::Vector3 dir, float pixels);

// The horizontal heading closest to `want` (turning in steps of `stepDegrees`, up to 180) that
// `blocked` does not refuse; none when every heading is blocked. With `side` 0 both ways are
// tried at each turn (+z towards +x first); with a side (+1: from +z towards +x, -1: the other
// way) that whole side comes first, so that a bot following a wall keeps to it instead of
// dithering where both ways look alike.
std::optional<engine::Vector3> FreeHeading(engine::Vector3 want,
                                           const std::function<bool(engine::Vector3 dir)>& blocked,
                                           float stepDegrees = 20, float side = 0);
// Which way `got` is turned from `want`: +1, -1, or 0 when they agree.
float TurnSide(engine::Vector3 want, engine::Vector3 got);

// The pixel of a world point on the camera's screen (from the bottom-left corner); none when
// it lies behind the camera or off the screen.
std::optional<engine::Vector2> ScreenPointOf(const engine::Camera& camera, engine::Vector3 world);

}  // namespace bot
