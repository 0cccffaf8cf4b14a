// The keyboard keys the game and its text fields read, by our own names so that game code and
// input scripts do not depend on the windowing layer's key numbering.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

// clang-format off
enum class KeyCode {
    None,
    Backspace, Tab, Return, Escape, Space, Delete, Insert, Home, End, PageUp, PageDown,
    LeftArrow, RightArrow, UpArrow, DownArrow,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    KeypadEnter, Minus, Equals, Comma, Period, Slash, Backquote,
    Back,  // Android's Back key
    Count  // not a key: the number of codes
};
// clang-format on

inline constexpr int kKeyCodeCount = int(KeyCode::Count);

const char* KeyCodeName(KeyCode key);  // "Return", "A", "Alpha1", ...
// By name, ignoring case; a single letter or digit also names its key ("a", "7").
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace engine
