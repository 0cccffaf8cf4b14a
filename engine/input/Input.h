// What the pointer and the keyboard did in the current frame: went down, held, went up, where
// the pointer is, what was typed. Latched once per frame by the InputSystem; read anywhere.
#pragma once

#include <array>
#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

class Input {
public:
    static constexpr int kButtonCount = 3;  // 0 primary, 1 right, 2 middle

    // Pointer button 0 is the primary pointer: mouse button 1 or the first touching finger.
    static bool GetMouseButtonDown(int button);  // went down in this frame (one frame per press)
    static bool GetMouseButton(int button);    // held in this frame (false in the frame it went up)
    static bool GetMouseButtonUp(int button);  // went up in this frame (one frame per release)
    // Pixels from the bottom-left corner of the screen; z is always 0. Keeps the last place.
    static Vector3 mousePosition() { return {position_.x, position_.y, 0}; }

    static bool GetKeyDown(KeyCode key);  // went down in this frame
    static bool GetKey(KeyCode key);      // held in this frame
    static bool GetKeyUp(KeyCode key);    // went up in this frame
    static bool GetKeyRepeat(
        KeyCode key);  // went down or auto-repeated in this frame (text editing)
    static const std::string& inputString() { return text_; }  // typed in this frame, UTF-8
    // A gamepad's left stick: -1..1 on each axis, y up, zero inside the dead zone or with no pad.
    static Vector2 leftStick() { return stick_; }

private:
    friend class InputSystem;
    friend class Gamepad;
    struct Latch {  // value-initialised: all false
        bool held;
        bool down;
        bool up;
        bool repeat;
    };
    static void Reset();

    static inline std::array<Latch, kButtonCount> buttons_{};
    static inline std::array<Latch, kKeyCodeCount> keys_{};
    static inline Vector2 position_;
    static inline std::string text_;
    static inline Vector2 stick_;
};

}  // namespace engine
