// The gamepad's stick as the game reads it: SDL's raw axes to a direction with y up, nothing
// inside the dead zone, and a push past it rescaled so that walking starts gently.
#include "engine/input/Gamepad.h"

#include <gtest/gtest.h>

using engine::Gamepad;

namespace {

TEST(Gamepad, RawAxesBecomeADirectionWithYUpAndADeadZone) {
    struct Case {
        const char* what;
        std::int16_t x, y;
        engine::Vector2 want;
    } cases[] = {
        {"at rest", 0, 0, {0, 0}},
        {"drift inside the dead zone", 5000, -4000, {0, 0}},
        {"full right", 32767, 0, {1, 0}},
        {"full up (SDL's y is down)", 0, -32768, {0, 1}},
        {"full down", 0, 32767, {0, -1}},
        {"halfway left: rescaled past the dead zone", -16384, 0, {-(0.5f - 0.2f) / 0.8f, 0}},
        {"a full diagonal is no longer than one", 32767, 32767, {0.70710677f, -0.70710677f}},
    };
    for (const Case& c : cases) {
        const engine::Vector2 got = Gamepad::StickFromAxes(c.x, c.y);
        EXPECT_NEAR(got.x, c.want.x, 1e-3f) << c.what;
        EXPECT_NEAR(got.y, c.want.y, 1e-3f) << c.what;
    }
}

}  // namespace
