#include "engine/input/InputQueue.h"

#include "engine/input/Input.h"

namespace engine {

namespace {
constexpr int kPointerChannel = 0;
constexpr int kTextChannel = 1;
constexpr int kFirstKeyChannel = 2;
}  // namespace

InputQueue::InputQueue() : channels_(size_t(kFirstKeyChannel + kKeyCodeCount)) {}

int InputQueue::ChannelOf(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerMove:
            return kPointerChannel;
        case InputEvent::Kind::PointerDown:
        case InputEvent::Kind::PointerUp:
            return e.button >= 0 && e.button < Input::kButtonCount ? kPointerChannel : -1;
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
        case InputEvent::Kind::KeyRepeat: {
            int k = int(e.key);
            return k > 0 && k < kKeyCodeCount ? kFirstKeyChannel + k : -1;
        }
        case InputEvent::Kind::Text:
            return kTextChannel;
    }
    return -1;
}

void InputQueue::Push(InputEvent e) {
    int c = ChannelOf(e);
    if (c < 0) return;
    channels_[size_t(c)].push_back({nextArrival_++, std::move(e)});
    ++size_;
}

}  // namespace engine
