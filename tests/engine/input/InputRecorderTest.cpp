// A recording must replay as the same frames of input: flags and positions, frame for frame.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// What a game sees of the input in one frame.
std::string FrameView() {
    std::ostringstream s;
    s << (Input::GetMouseButtonDown(0) ? 'D' : '-') << (Input::GetMouseButton(0) ? 'H' : '-')
      << (Input::GetMouseButtonUp(0) ? 'U' : '-') << ' ' << Input::mousePosition().x << ','
      << Input::mousePosition().y;
    if (Input::GetKeyDown(KeyCode::Return)) s << " return";
    if (!Input::inputString().empty()) s << " text[" << Input::inputString() << "]";
    return s.str();
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Feeds queued events (as a bot or the window would) frame by frame, recording them.
std::vector<std::string> PlayLive(const std::vector<std::vector<InputEvent>>& perFrame,
                                  InputRecorder* rec) {
    Runtime runtime;
    InputSystem& input = runtime.AddSubsystem<InputSystem>();
    input.SetRecorder(rec);
    std::vector<std::string> seen;
    for (const auto& events : perFrame) {
        for (const InputEvent& e : events) input.Enqueue(e);
        runtime.RunFrame(1.0f / 60);
        seen.push_back(FrameView());
    }
    input.SetRecorder(nullptr);
    return seen;
}

std::vector<std::string> Replay(const std::string& path, size_t frames) {
    Runtime runtime;
    runtime.AddSubsystem<InputSystem>().AddScript(
        std::make_unique<InputScriptStream>(path));  // as --input reads it
    std::vector<std::string> seen;
    for (size_t i = 0; i < frames; ++i) {
        runtime.RunFrame(1.0f / 60);
        seen.push_back(FrameView());
    }
    return seen;
}

}  // namespace

TEST(InputRecorderTest, ARecordedRunReplaysFrameForFrame) {
    TempDir dir;
    std::string path = (dir / "run.txt").string();
    // A drag with fractional pixels, a tap inside one frame (held back one frame by the latch),
    // a stray release, a key and typed text with a '#' and spaces that a plain line would lose.
    std::vector<std::vector<InputEvent>> live = {
        {},
        {InputEvent::Down({270.25f, 480.125f})},
        {InputEvent::Move({271.3f, 490.7f}), InputEvent::Move({272.1f, 500.9f})},
        {InputEvent::Move({1e-3f, 959.99f})},
        {InputEvent::Up({5, 6}), InputEvent::Down({7, 8}), InputEvent::Up({9, 10})},
        {},
        {},
        {InputEvent::Up({11, 12})},
        {InputEvent::Down({40, 41}, 1)},  // the right button: only its place is replayed
        {InputEvent::Up({42, 43}, 1)},
        {InputEvent::KeyPress(KeyCode::Return), InputEvent::KeyRelease(KeyCode::Return),
         InputEvent::Typed("  # ahoy \"mate\" ")},
        {},
        {},
    };
    InputRecorder rec;
    std::string error;
    ASSERT_TRUE(rec.Open(path, &error)) << error;
    std::vector<std::string> seen = PlayLive(live, &rec);
    EXPECT_GT(rec.lines(), 0);
    EXPECT_EQ(Replay(path, seen.size()), seen) << ReadFile(path);
}

TEST(InputRecorderTest, LinesReadBackToTheSameEvent) {
    struct Case {
        InputEvent event;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{
             {InputEvent::Down({270, 480}), "12 down 270 480"},
             {InputEvent::Move({0.1f, 959.5f}), "12 move 0.1 959.5"},
             {InputEvent::Up({-3, 1e6f}), "12 up -3 1e+06"},
             {InputEvent::KeyPress(KeyCode::Alpha7), "12 keydown Alpha7"},
             {InputEvent::KeyRelease(KeyCode::Escape), "12 keyup Escape"},
             {InputEvent::Typed("a \"b\" # c"), "12 text \"a \\\"b\\\" # c\""},
         }) {
        std::string line = InputScript::FormatLine(12, c.event);
        EXPECT_EQ(line, c.line);
        InputScript back = InputScript::Parse(line, "t");
        ASSERT_EQ(back.entries().size(), 1u) << line;
        const InputEvent& e = back.entries()[0].event;
        EXPECT_EQ(back.entries()[0].frame, 12);
        EXPECT_EQ(e.kind, c.event.kind) << line;
        EXPECT_EQ(e.position.x, c.event.position.x) << line;
        EXPECT_EQ(e.position.y, c.event.position.y) << line;
        EXPECT_EQ(e.key, c.event.key) << line;
        EXPECT_EQ(e.text, c.event.text) << line;
    }
    // What the format cannot say is left out rather than written wrongly.
    EXPECT_EQ(InputScript::FormatLine(1, InputEvent::Down({1, 1}, 1)), "");
    InputEvent repeat = InputEvent::KeyPress(KeyCode::A);
    repeat.kind = InputEvent::Kind::KeyRepeat;
    EXPECT_EQ(InputScript::FormatLine(1, repeat), "");
}

TEST(InputRecorderTest, AnUnwritablePathIsRefusedWithItsName) {
    TempDir dir;
    InputRecorder rec;
    std::string error;
    std::string path = (dir / "no" / "such" / "run.txt").string();
    EXPECT_FALSE(rec.Open(path, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    rec.Record(1, InputEvent::Down({1, 1}));  // harmless when not open
}

TEST(InputRecorderTest, EveryLineIsOnDiskAsSoonAsItIsTaken) {
    TempDir dir;
    std::string path = (dir / "run.txt").string();
    InputRecorder rec;
    ASSERT_TRUE(rec.Open(path, nullptr));
    Runtime runtime;
    InputSystem& input = runtime.AddSubsystem<InputSystem>();
    input.SetRecorder(&rec);
    input.Enqueue(InputEvent::Down({3, 4}));
    runtime.RunFrame(1.0f / 60);
    // Read while the recorder is still open: a killed run keeps what it had taken.
    InputScript s = InputScript::Parse(ReadFile(path), path);
    ASSERT_EQ(s.entries().size(), 1u);
    EXPECT_EQ(s.entries()[0].event.kind, InputEvent::Kind::PointerDown);
    input.SetRecorder(nullptr);
}
