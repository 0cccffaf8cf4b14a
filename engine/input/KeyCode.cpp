#include "engine/input/KeyCode.h"

#include <cctype>

namespace engine {

namespace {

// clang-format off
constexpr const char* kNames[kKeyCodeCount] = {
    "None",
    "Backspace", "Tab", "Return", "Escape", "Space", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "LeftArrow", "RightArrow", "UpArrow", "DownArrow",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U",
    "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "KeypadEnter", "Minus", "Equals", "Comma", "Period", "Slash", "Backquote",
    "Back",
};
// clang-format on

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // tolower takes an int that must fit an unsigned char, hence the casts: a plain char may be
    // negative.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

}  // namespace

// Count and values outside the enum give "None" instead of reading past the table.
const char* KeyCodeName(KeyCode key) {
    int i = int(key);
    return i >= 0 && i < kKeyCodeCount ? kNames[i] : "None";
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // The table spells digits as Alpha0 to Alpha9, so a lone digit is mapped by offset: "7" gives
    // Alpha0 + 7, which is Alpha7.
    if (name.size() == 1 && std::isdigit(static_cast<unsigned char>(name[0])))
        return KeyCode(int(KeyCode::Alpha0) + (name[0] - '0'));
    // Starts at 1 so that "None" gives nullopt, just as an empty or unknown name does.
    for (int i = 1; i < kKeyCodeCount; ++i)
        if (SameIgnoringCase(name, kNames[i])) return KeyCode(i);
    return std::nullopt;
}

}  // namespace engine
