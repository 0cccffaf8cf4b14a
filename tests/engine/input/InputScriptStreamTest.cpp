#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputScriptStream.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TempDir.h"

using namespace engine;
using ::testing::HasSubstr;
using Kind = InputEvent::Kind;

namespace {

// The temporary ofstream is destroyed at the end of its statement, so the file is flushed and
// closed before the path is returned and a reader can open it at once. Binary mode keeps the line
// endings exactly as given.
std::string Write(const TempDir& dir, const std::string& name, const std::string& text) {
    std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// `count` pointer moves, three a frame from frame 1, each at x = its index.
std::string Moves(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(1 + i / 3) + " move " + std::to_string(i) + " 7\n";
    return text;
}

}  // namespace

TEST(InputScriptStreamTest, AMillionEventsPlayInOrderThroughASmallBuffer) {
    TempDir dir;
    constexpr int kEvents = 1'000'000;
    std::string path = Write(dir, "long.txt", "# a long session\n" + Moves(kEvents));
    InputScriptStream stream(path);
    EXPECT_LE(stream.buffered(), InputScriptStream::kReadAhead + 1)
        << "opening reads only the first events";

    InputScript::Entry e;
    int taken = 0;
    bool inOrder = true;
    for (std::int64_t frame = 1; !stream.finished(); ++frame) {
        int thisFrame = 0;
        while (stream.Next(frame, e)) {
            inOrder = inOrder && e.frame == frame && e.event.position.x == float(taken) &&
                      e.line == taken + 2;
            ++taken, ++thisFrame;
        }
        ASSERT_EQ(thisFrame, std::min(3, kEvents - taken + thisFrame)) << "frame " << frame;
        ASSERT_LE(stream.buffered(), InputScriptStream::kReadAhead + 1);
    }
    EXPECT_EQ(taken, kEvents);
    EXPECT_TRUE(inOrder) << "each event at its frame, in file order";
    EXPECT_LE(stream.peakBuffered(), InputScriptStream::kReadAhead + 1)
        << "memory does not grow with the file";
    EXPECT_FALSE(stream.Next(std::numeric_limits<std::int64_t>::max(), e));
}

// Near the start the error comes when the stream opens (before a run begins); further on, once
// every event before the bad line has been taken.
TEST(InputScriptStreamTest, BadAndOutOfOrderLinesNameTheFileAndLineWhenReached) {
    const int kLate = int(InputScriptStream::kReadAhead) * 4;  // well past the first read-ahead
    struct Case {
        const char* name;
        int before;  // good events ahead of the bad line
        std::string bad;
        std::string says;
    };
    const Case cases[] = {
        {"early bad line", 2, "5 jump 3 4",
         "unknown action 'jump' (down, move, up, key, keydown, keyup, text)"},
        {"early out of order", 2, "0 down 3 4",
         "frame 0 comes after frame 1 on line 1 (lines must be in frame order)"},
        {"late bad line", kLate, "900 dwn 1 2",
         "unknown action 'dwn' (down, move, up, key, keydown, keyup, text)"},
        {"late out of order", kLate, "2 up 1 2",
         "frame 2 comes after frame " + std::to_string(1 + (kLate - 1) / 3) + " on line " +
             std::to_string(kLate - (kLate - 1) % 3) + " (lines must be in frame order)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::string path = Write(dir, "taps.txt", Moves(c.before) + c.bad + "\n5000 up 1 2\n");
        std::string expected =
            path + ":" + std::to_string(c.before + 1) + ": " + c.says + ": '" + c.bad + "'";
        int taken = 0;
        try {
            InputScriptStream stream(path);
            ASSERT_GT(c.before, int(InputScriptStream::kReadAhead)) << "opened past the bad line";
            InputScript::Entry e;
            for (std::int64_t frame = 1; frame < 10000; ++frame)
                while (stream.Next(frame, e)) ++taken;
            ADD_FAILURE() << "accepted";
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.what(), expected);
            if (c.before > int(InputScriptStream::kReadAhead)) {
                EXPECT_EQ(taken, c.before) << "every event before the bad line plays first";
            }
        }
    }
}

TEST(InputScriptStreamTest, LoadReadsThroughTheStream) {
    TempDir dir;
    std::string path = Write(dir, "s.txt", "2 key Return\n2 down 1 2\n3 text \"hi\"");
    InputScript s = InputScript::Load(path);
    ASSERT_EQ(s.entries().size(), 4u);
    EXPECT_EQ(s.entries()[1].event.kind, Kind::KeyUp);
    EXPECT_EQ(s.entries()[2].line, 2);
    EXPECT_EQ(s.entries()[3].event.text, "hi");
    EXPECT_THROW(InputScript::Load(Write(dir, "o.txt", "3 up 1 2\n2 down 1 2\n")), InputScriptError)
        << "a file must be in frame order";
}

// What --input does: the input system plays the stream frame by frame; a bad line found late
// is one logged error, the events before it still play, and the runtime is asked to stop.
TEST(InputScriptStreamTest, TheInputSystemStopsTheRunAtALateBadLine) {
    TempDir dir;
    const int kGood = int(InputScriptStream::kReadAhead) * 2;
    std::string script = "1 down 0 0\n" + Moves(kGood - 1) + "2 jump 1 1\n";
    std::string path = Write(dir, "late.txt", script);
    std::vector<std::string> errors;
    Log::SetEcho(false);
    int listener = Log::AddListener([&](const LogMessage& m) {
        if (m.type == LogType::Error) errors.push_back(m.text);
    });
    Runtime runtime;
    InputSystem& input = runtime.AddSubsystem<InputSystem>();
    input.AddScript(std::make_unique<InputScriptStream>(path));
    int frames = 0;
    float lastX = -1;
    while (!runtime.quitRequested() && frames < 1000) {
        runtime.RunFrame(1.0f / 60);
        ++frames;
        lastX = Input::mousePosition().x;
        if (frames == 1) {
            EXPECT_TRUE(Input::GetMouseButtonDown(0));
        }
    }
    Log::RemoveListener(listener);
    Log::SetEcho(true);
    EXPECT_EQ(frames, 1 + (kGood - 2) / 3) << "stopped in the frame of the last good line";
    EXPECT_EQ(lastX, float(kGood - 2)) << "the last good move played";
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0],
                HasSubstr(path + ":" + std::to_string(kGood + 1) + ": unknown action 'jump'"));
    EXPECT_THAT(input.scriptError(), HasSubstr("late.txt:" + std::to_string(kGood + 1)));
    EXPECT_TRUE(input.scriptFinished());
}
