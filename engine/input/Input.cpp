#include "engine/input/Input.h"

namespace engine {

namespace {

bool ValidButton(int b) { return b >= 0 && b < Input::kButtonCount; }
// Code 0 is refused too, matching InputSystem, which never latches slot 0.
bool ValidKey(KeyCode k) { return int(k) > 0 && int(k) < kKeyCodeCount; }

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return ValidButton(button) && buttons_[size_t(button)].down;
}
bool Input::GetMouseButton(int button) {
    return ValidButton(button) && buttons_[size_t(button)].held;
}
bool Input::GetMouseButtonUp(int button) {
    return ValidButton(button) && buttons_[size_t(button)].up;
}

bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && keys_[size_t(key)].down; }
bool Input::GetKey(KeyCode key) { return ValidKey(key) && keys_[size_t(key)].held; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && keys_[size_t(key)].up; }
bool Input::GetKeyRepeat(KeyCode key) { return ValidKey(key) && keys_[size_t(key)].repeat; }

void Input::Reset() {
    buttons_.fill(Latch{});
    keys_.fill(Latch{});
    position_ = {};
    text_.clear();
    stick_ = {};
}

}  // namespace engine
