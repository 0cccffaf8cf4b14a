// One change of the pointer or the keyboard, as a source reports it: the SDL listener, an input
// script, or a test or bot that queues it directly. The input system turns these into flags.
#pragma once

#include <string>

#include "engine/input/KeyCode.h"
#include "engine/math/Vector2.h"

namespace engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyRepeat, KeyUp, Text };

    Kind kind = Kind::PointerMove;
    int button = 0;    // pointer: 0 primary (mouse button 1 or the first finger), 1 right, 2 middle
    Vector2 position;  // pointer: pixels from the bottom-left corner
    KeyCode key = KeyCode::None;
    std::string text;  // typed text, UTF-8

    static InputEvent Down(Vector2 p, int button = 0) {
        return {Kind::PointerDown, button, p, KeyCode::None, {}};
    }
    static InputEvent Move(Vector2 p) { return {Kind::PointerMove, 0, p, KeyCode::None, {}}; }
    static InputEvent Up(Vector2 p, int button = 0) {
        return {Kind::PointerUp, button, p, KeyCode::None, {}};
    }
    static InputEvent KeyPress(KeyCode k) { return {Kind::KeyDown, 0, {}, k, {}}; }
    static InputEvent KeyRelease(KeyCode k) { return {Kind::KeyUp, 0, {}, k, {}}; }
    static InputEvent Typed(std::string utf8) {
        return {Kind::Text, 0, {}, KeyCode::None, std::move(utf8)};
    }
};

}  // namespace engine
