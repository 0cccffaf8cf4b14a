#include "engine/input/InputSystem.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <iterator>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/EventPump.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return KeyCode(int(KeyCode::A) + int(k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + int(k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return KeyCode(int(KeyCode::F1) + int(k - SDLK_F1));
    switch (k) {
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_MINUS:
            return KeyCode::Minus;
        case SDLK_EQUALS:
            return KeyCode::Equals;
        case SDLK_COMMA:
            return KeyCode::Comma;
        case SDLK_PERIOD:
            return KeyCode::Period;
        case SDLK_SLASH:
            return KeyCode::Slash;
        case SDLK_BACKQUOTE:
            return KeyCode::Backquote;
        case SDLK_AC_BACK:
            return KeyCode::Back;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button 2 and the right one 3, while Input has right as 1 and middle as 2,
// so the value cannot just be shifted. Other buttons give -1 and are ignored.
int ButtonFromSdl(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// SDL reports the mouse in window points from the top-left; the game wants drawable pixels
// from the bottom-left.
Vector2 MousePixels(Sint32 x, Sint32 y) {
    // With a scale of 2 and a height of 960 pixels, window point (50, 100) becomes (100, 760).
    float s = Screen::dpiScale();
    return {float(x) * s, float(Screen::height()) - float(y) * s};
}

// SDL gives finger positions as fractions of the window from the top-left, so no DPI scale is
// needed: y = 0.25 on a height of 800 becomes 600.
Vector2 FingerPixels(float x, float y) {
    return {x * float(Screen::width()), (1.0f - y) * float(Screen::height())};
}

}  // namespace

InputSystem::InputSystem() {
    Input::Reset();
    // The listener captures this, so the destructor has to remove it before the object goes away.
    listener_ = EventPump::AddListener([this](const SDL_Event& e) { HandleEvent(e); });
}

InputSystem::~InputSystem() {
    EventPump::RemoveListener(listener_);
    Input::Reset();
}

void InputSystem::AddScript(InputScript script) {
    // Keep what has been delivered; merge the new events into what is still to come. A long
    // script is taken over, not copied, and sorted only when the merge needs it.
    std::vector<InputScript::Entry> added = script.ReleaseEntries();
    if (script_.empty()) {
        script_ = std::move(added);
    } else {
        script_.insert(script_.end(), std::make_move_iterator(added.begin()),
                       std::make_move_iterator(added.end()));
    }
    auto byFrame = [](const InputScript::Entry& a, const InputScript::Entry& b) {
        return a.frame < b.frame;
    };
    auto rest = script_.begin() + std::ptrdiff_t(nextScripted_);
    if (!std::is_sorted(rest, script_.end(), byFrame))
        std::stable_sort(rest, script_.end(), byFrame);
}

void InputSystem::AddScript(std::unique_ptr<InputScriptStream> stream) {
    if (stream) streams_.push_back(std::move(stream));
}

void InputSystem::HandleEvent(const SDL_Event& e) {
    if (Gamepad::HandleEvent(e)) return;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return;  // synthesised from a touch we already read
            int b = ButtonFromSdl(e.button.button);
            if (b < 0) return;
            Vector2 p = MousePixels(e.button.x, e.button.y);
            Enqueue(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Down(p, b) : InputEvent::Up(p, b));
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            Enqueue(InputEvent::Move(MousePixels(e.motion.x, e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = e.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID)
                return;  // synthesised from the mouse we already read
            Vector2 p = FingerPixels(f.x, f.y);
            bool isPrimary = primaryFinger_ && primaryFinger_->touch == f.touchId &&
                             primaryFinger_->finger == f.fingerId;
            if (e.type == SDL_FINGERDOWN) {
                if (primaryFinger_) return;  // a second finger does not move the primary pointer
                primaryFinger_ = Finger{f.touchId, f.fingerId};
                Enqueue(InputEvent::Down(p));
            } else if (isPrimary && e.type == SDL_FINGERMOTION) {
                Enqueue(InputEvent::Move(p));
            } else if (isPrimary) {
                primaryFinger_.reset();
                Enqueue(InputEvent::Up(p));
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode k = FromSdl(e.key.keysym.sym);
            if (k == KeyCode::None) return;
            InputEvent ev =
                e.type == SDL_KEYUP ? InputEvent::KeyRelease(k) : InputEvent::KeyPress(k);
            if (e.type == SDL_KEYDOWN && e.key.repeat) ev.kind = InputEvent::Kind::KeyRepeat;
            Enqueue(std::move(ev));
            return;
        }
        case SDL_TEXTINPUT:
            Enqueue(InputEvent::Typed(e.text.text));
            return;
        case SDL_WINDOWEVENT:
            // Releases made while another window has the focus never reach us.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseEverything();
            return;
        default:
            return;
    }
}

// Queues a release for every button and key without looking at what is held. BeginFrame sorts it
// out: for an idle key the release is dropped, and for an idle button it only sets the position.
void InputSystem::ReleaseEverything() {
    primaryFinger_.reset();
    Vector2 p = Input::position_;
    for (int b = 0; b < Input::kButtonCount; ++b) Enqueue(InputEvent::Up(p, b));
    // Starts at 1 because slot 0 is not a key that BeginFrame accepts.
    for (int k = 1; k < kKeyCodeCount; ++k) Enqueue(InputEvent::KeyRelease(KeyCode(k)));
}

void InputSystem::BeginFrame() {
    Gamepad::StartWhenDue(Time::frameCount());
    for (auto& b : Input::buttons_) b.down = b.up = b.repeat = false;
    for (auto& k : Input::keys_) k.down = k.up = k.repeat = false;
    Input::text_.clear();

    // Scripts in memory first, then the streams in the order they were added; a source that
    // filled the queue holds back those after it, so that their events stay in this order.
    const std::int64_t frame = Time::frameCount();
    while (nextScripted_ < script_.size() && script_[nextScripted_].frame <= frame &&
           queue_.size() < kMaxWaiting)
        queue_.Push(script_[nextScripted_++].event);
    bool full = nextScripted_ < script_.size() && script_[nextScripted_].frame <= frame;
    for (size_t i = 0; i < streams_.size() && !full;) {
        InputScriptStream& stream = *streams_[i];
        try {
            while (queue_.size() < kMaxWaiting && stream.Next(frame, streamed_))
                queue_.Push(std::move(streamed_.event));
        } catch (const InputScriptError& e) {
            // A replay that went wrong must not pass for a finished one.
            scriptError_ = e.what();
            Log::Error(scriptError_ + " (the scripted input stops here and the run ends)");
            if (Runtime::HasCurrent()) Runtime::Current().Quit();
        }
        full = queue_.size() >= kMaxWaiting;
        if (stream.finished())
            streams_.erase(streams_.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }

    // One change per button and key per frame; a second change, and everything after it on
    // the same button or key (for the pointer: also its moves), waits for the next frame.
    std::array<bool, Input::kButtonCount> buttonChanged{};
    std::bitset<kKeyCodeCount> keyChanged;
    // What takes effect now is what a replay must deliver in this same frame.
    auto taken = [this, frame](const InputEvent& e) {
        if (recorder_) recorder_->Record(frame, e);
    };
    queue_.Drain([&](const InputEvent& e) {
        switch (e.kind) {
            case InputEvent::Kind::PointerMove:
                Input::position_ = e.position;
                taken(e);
                return true;
            case InputEvent::Kind::PointerDown:
            case InputEvent::Kind::PointerUp: {
                bool down = e.kind == InputEvent::Kind::PointerDown;
                Input::Latch& l = Input::buttons_[size_t(e.button)];
                if (l.held ==
                    down) {  // nothing changes (a second source agreeing, a stray release)
                    Input::position_ = e.position;
                    taken(InputEvent::Move(e.position));
                    return true;
                }
                if (buttonChanged[size_t(e.button)]) return false;
                buttonChanged[size_t(e.button)] = true;
                Input::position_ = e.position;
                taken(e);
                l.held = down;
                (down ? l.down : l.up) = true;
                return true;
            }
            case InputEvent::Kind::KeyDown:
            case InputEvent::Kind::KeyUp:
            case InputEvent::Kind::KeyRepeat: {
                size_t k = size_t(e.key);
                Input::Latch& l = Input::keys_[k];
                if (e.kind == InputEvent::Kind::KeyRepeat) {
                    if (l.held) l.repeat = true;
                    return true;
                }
                bool down = e.kind == InputEvent::Kind::KeyDown;
                if (l.held == down) return true;
                if (keyChanged[k]) return false;
                keyChanged[k] = true;
                taken(e);
                l.held = down;
                (down ? l.down : l.up) = true;
                if (down) l.repeat = true;
                return true;
            }
            case InputEvent::Kind::Text:
                Input::text_ += e.text;
                taken(e);
                return true;
        }
        return true;
    });
}

}  // namespace engine
