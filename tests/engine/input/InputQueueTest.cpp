#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputQueue.h"
#include "engine/input/InputScriptStream.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TempDir.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// A short name for each event, to compare visiting orders.
std::string Name(const InputEvent& e) {
    switch (e.kind) {
        case InputEvent::Kind::PointerDown:
            return "down" + std::to_string(int(e.position.x));
        case InputEvent::Kind::PointerUp:
            return "up" + std::to_string(int(e.position.x));
        case InputEvent::Kind::PointerMove:
            return "move" + std::to_string(int(e.position.x));
        case InputEvent::Kind::KeyDown:
            return std::string("keydown ") + KeyCodeName(e.key);
        case InputEvent::Kind::KeyUp:
            return std::string("keyup ") + KeyCodeName(e.key);
        case InputEvent::Kind::KeyRepeat:
            return std::string("repeat ") + KeyCodeName(e.key);
        case InputEvent::Kind::Text:
            return "text " + e.text;
    }
    return "?";
}

}  // namespace

// Channels interleave in arrival order; a refused event closes only its own channel, and what
// waits behind it is not offered again until the next drain.
TEST(InputQueueTest, EventsComeInArrivalOrderAndARefusedOneHoldsBackOnlyItsChannel) {
    InputQueue q;
    q.Push(InputEvent::Down({1, 0}));
    q.Push(InputEvent::KeyPress(KeyCode::A));
    q.Push(InputEvent::Up({2, 0}));  // refused below
    q.Push(InputEvent::Typed("x"));
    q.Push(InputEvent::Move({3, 0}));  // behind the refused release
    q.Push(InputEvent::KeyRelease(KeyCode::A));
    q.Push(InputEvent::Down({9, 0}, 7));          // no such button: dropped
    q.Push(InputEvent::KeyPress(KeyCode::None));  // no key: dropped
    ASSERT_EQ(q.size(), 6u);

    std::vector<std::string> offered;
    q.Drain([&](const InputEvent& e) {
        offered.push_back(Name(e));
        return e.kind != InputEvent::Kind::PointerUp;
    });
    EXPECT_THAT(offered, ElementsAre("down1", "keydown A", "up2", "text x", "keyup A"));
    EXPECT_EQ(q.size(), 2u);

    offered.clear();
    q.Push(InputEvent::KeyPress(KeyCode::B));
    q.Drain([&](const InputEvent& e) {
        offered.push_back(Name(e));
        return true;
    });
    EXPECT_THAT(offered, ElementsAre("up2", "move3", "keydown B"))
        << "the held-back events keep their place";
    EXPECT_TRUE(q.empty());
}

// The fault this guards against: every held-back event looked at again in every frame, so that
// a burst of presses cost the square of its length.
TEST(InputQueueTest, ADrainOffersOnlyTheEventsTakenAndOneRefusalPerChannel) {
    InputQueue q;
    constexpr int kPresses = 10000;
    for (int i = 0; i < kPresses; ++i) {
        q.Push(InputEvent::Down({float(i), 0}));
        q.Push(InputEvent::Up({float(i), 0}));
        q.Push(InputEvent::KeyPress(KeyCode::Space));
        q.Push(InputEvent::KeyRelease(KeyCode::Space));
    }
    int drains = 0;
    while (!q.empty()) {
        bool pointerChanged = false, keyChanged = false;
        int offersNow = 0;
        q.Drain([&](const InputEvent& e) {
            ++offersNow;
            bool& changed =
                e.kind == InputEvent::Kind::PointerDown || e.kind == InputEvent::Kind::PointerUp
                    ? pointerChanged
                    : keyChanged;
            if (changed) return false;
            changed = true;
            return true;
        });
        ASSERT_LE(offersNow, 4) << "drain " << drains << ": one taken and one refused per channel";
        ++drains;
    }
    EXPECT_EQ(drains, 2 * kPresses) << "one change per channel per drain";
}

// What --input does with a burst: 20,000 presses in frame 1 of a file play one change a frame,
// while neither the queue nor the stream holds more than its read-ahead.
TEST(InputQueueTest, ABurstInAStreamPlaysOneChangeAFrameInBoundedMemory) {
    TempDir dir;
    constexpr int kPresses = 20000;
    std::string path = (dir / "burst.txt").string();
    {
        std::ofstream out(path);
        for (int i = 0; i < kPresses; ++i) out << "1 down " << i << " 0\n1 up " << i << " 0\n";
        out << "1 key Return\n";
    }
    Runtime runtime;
    InputSystem& input = runtime.AddSubsystem<InputSystem>();
    auto owned = std::make_unique<InputScriptStream>(path);
    InputScriptStream* stream = owned.get();
    input.AddScript(std::move(owned));

    size_t mostWaiting = 0, mostBuffered = 0;
    int downs = 0, ups = 0, badFrames = 0, returnFrame = -1;
    for (int frame = 1; frame <= 2 * kPresses + 5; ++frame) {
        if (!input.scriptFinished()) mostBuffered = std::max(mostBuffered, stream->buffered());
        runtime.RunFrame(1.0f / 60);
        mostWaiting = std::max(mostWaiting, input.waiting());
        bool down = Input::GetMouseButtonDown(0), up = Input::GetMouseButtonUp(0);
        if (frame <= 2 * kPresses) {
            // Odd frames press at the press's own x, even frames release.
            bool expected = frame % 2 == 1 ? down && !up && Input::mousePosition().x == float(downs)
                                           : up && !down && Input::mousePosition().x == float(ups);
            badFrames += !expected;
        }
        downs += down, ups += up;
        if (Input::GetKeyDown(KeyCode::Return)) returnFrame = frame;
    }
    EXPECT_EQ(badFrames, 0);
    EXPECT_EQ(downs, kPresses);
    EXPECT_EQ(ups, kPresses);
    EXPECT_GT(returnFrame, 2 * kPresses - 2 * int(InputSystem::kMaxWaiting))
        << "the key after the burst waits for the queue to drain, in file order";
    EXPECT_LE(mostWaiting, InputSystem::kMaxWaiting + 1);
    EXPECT_LE(mostBuffered, InputScriptStream::kReadAhead + 2);
    EXPECT_TRUE(input.scriptFinished());
    EXPECT_EQ(input.waiting(), 0u);
}
