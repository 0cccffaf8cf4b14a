/*
 * Runs an InputSystem inside a real Runtime and checks what the static Input class reports after
 * each frame. Events come from scripts, from Enqueue or as SDL events through HandleEvent, and
 * they take effect when the next RunFrame latches them. The fixture records the pointer flags and
 * position of each frame, so a test reads as a timeline. Screen, which converts SDL coordinates to
 * pixels, is shared by all tests and is therefore put back after each fixture test. The last test
 * leaves the fixture and lets EventPump fetch the event from SDL itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/EventPump.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

using namespace engine;
using ::testing::ElementsAre;

namespace {

// One frame's view of the primary pointer: D down, H held, U up, "-" nothing.
std::string Flags() {
    // The letters can combine: the frame of a press gives "DH", because the button is already held
    // then, while the frame of a release gives "U" without H.
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += 'D';
    if (Input::GetMouseButton(0)) s += 'H';
    if (Input::GetMouseButtonUp(0)) s += 'U';
    return s.empty() ? "-" : s;
}

class InputSystemTest : public ::testing::Test {
protected:
    // Some tests change the size or scale, and later tests compute positions from 540 by 960 at
    // scale 1.
    void TearDown() override { Screen::Set(540, 960, 1); }

    // Runs frames 1..n of the script, returning the pointer flags of each.
    std::vector<std::string> Run(const std::string& script, int frames) {
        // Script frames are counted by the runtime, not from this call. A second Run continues
        // where the first stopped, and its script has to use the later numbers.
        input.AddScript(InputScript::Parse(script, "test"));
        std::vector<std::string> out;
        for (int i = 0; i < frames; ++i) {
            runtime.RunFrame(1.0f / 60);
            out.push_back(Flags());
            positions.push_back(Input::mousePosition());
        }
        return out;
    }
    // An empty script adds no events, so this just advances the runtime by n frames.
    std::vector<std::string> Frames(int n) { return Run("", n); }

    // The runtime must be declared before `input`, since members are initialized in order and
    // `input` refers to a subsystem that the runtime creates.
    Runtime runtime;
    InputSystem& input = runtime.AddSubsystem<InputSystem>();
    // Grows over several Run calls; a test that wants the positions of its last run clears it
    // first.
    std::vector<Vector3> positions;
};

// SDL gives finger coordinates as fractions of the window, from 0 to 1, with y growing downwards.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// `which` tells a real mouse from SDL_TOUCH_MOUSEID, the id SDL uses for clicks it makes from
// touches. x and y are in window units from the top left.
SDL_Event MouseButton(Uint32 type, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

}  // namespace

TEST_F(InputSystemTest, DownAndUpEachLastOneFramePerPress) {
    EXPECT_THAT(Run("2 down 10 20\n4 up 10 20\n6 down 5 5\n7 up 5 5\n", 8),
                ElementsAre("-", "DH", "H", "U", "-", "DH", "U", "-"));
}

TEST_F(InputSystemTest, ATapWithinOneFrameIsNeverLost) {
    EXPECT_THAT(Run("3 down 10 20\n3 up 10 20\n", 5), ElementsAre("-", "-", "DH", "U", "-"));
    positions.clear();
    // Five frames have passed, so this covers frames 6 to 10. Frame 7 takes the first press; its
    // release waits until 8, the second press until 9 and the second release until 10, because a
    // press and a release never share a frame here.
    EXPECT_THAT(Run("7 down 1 1\n7 up 1 1\n7 move 9 9\n7 down 2 2\n7 up 3 3\n", 5),
                ElementsAre("-", "DH", "U", "DH", "U"))
        << "two taps in one frame become two presses";
    EXPECT_EQ(positions[1], Vector3(1, 1, 0)) << "a move after a held-back release waits with it";
    EXPECT_EQ(positions[2], Vector3(9, 9, 0));
    EXPECT_EQ(positions[3], Vector3(2, 2, 0)) << "each press keeps its own position";
    EXPECT_EQ(positions[4], Vector3(3, 3, 0));
}

TEST_F(InputSystemTest, MovesWhileHeldUpdateThePositionWithZeroDepth) {
    // Two moves in frame 2 leave the later position, and frame 6, without events, keeps the last
    // one.
    EXPECT_THAT(Run("1 down 100 200\n2 move 110 210\n2 move 120 220\n3 move 130.5 230\n4 up 140 "
                    "240\n5 move 1 2\n",
                    6),
                ElementsAre("DH", "H", "H", "U", "-", "-"));
    EXPECT_THAT(positions,
                ElementsAre(Vector3(100, 200, 0), Vector3(120, 220, 0), Vector3(130.5f, 230, 0),
                            Vector3(140, 240, 0), Vector3(1, 2, 0), Vector3(1, 2, 0)));
}

TEST_F(InputSystemTest, ScriptedFramesAreTheRuntimesFrameCount) {
    Frames(3);
    ASSERT_EQ(Time::frameCount(), 3);
    // Three frames have run, so the first result is frame 4: the press meant for frame 2 plays
    // there and the release follows in 5.
    EXPECT_THAT(Run("2 down 0 0\n5 up 0 0\n", 3), ElementsAre("DH", "U", "-"))
        << "a frame already passed plays at once; frame 5 is the fifth frame";
    EXPECT_TRUE(input.scriptFinished());
}

TEST_F(InputSystemTest, QueuedEventsArriveNextFrame) {
    input.Enqueue(InputEvent::Down({4, 5}));
    EXPECT_EQ(Flags(), "-");
    EXPECT_THAT(Frames(1), ElementsAre("DH"));
    input.Enqueue(InputEvent::Down({4, 5}));  // a second source agreeing: no second press
    input.Enqueue(InputEvent::Up({4, 5}));
    EXPECT_THAT(Frames(2), ElementsAre("U", "-"));
}

TEST_F(InputSystemTest, KeysAndTypedText) {
    // Zero frames only installs the script; the loop below runs the frames so that it can look at
    // the keys in each.
    Run("2 key Return\n2 text ab\n2 text c\n4 keydown Backspace\n6 keyup Backspace\n", 0);
    std::vector<std::string> seen;
    for (int i = 0; i < 7; ++i) {
        runtime.RunFrame(1.0f / 60);
        std::string s;
        if (Input::GetKeyDown(KeyCode::Return)) s += "RD";
        if (Input::GetKey(KeyCode::Return)) s += "RH";
        if (Input::GetKeyUp(KeyCode::Return)) s += "RU";
        if (Input::GetKeyDown(KeyCode::Backspace)) s += "BD";
        if (Input::GetKey(KeyCode::Backspace)) s += "BH";
        if (Input::GetKeyUp(KeyCode::Backspace)) s += "BU";
        s += "[" + Input::inputString() + "]";
        seen.push_back(s);
    }
    // The release of Return is held back to frame 3 like a pointer tap, but the text written after
    // it still arrives in frame 2. Both text lines of that frame are joined, and the string is
    // empty again one frame later.
    EXPECT_THAT(seen, ElementsAre("[]", "RDRH[abc]", "RU[]", "BDBH[]", "BH[]", "BU[]", "[]"));
}

TEST_F(InputSystemTest, FirstFingerIsThePrimaryPointerInPixelsFromTheBottomLeft) {
    Screen::Set(400, 800);
    input.HandleEvent(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    // SDL's copy of the touch as a mouse click, and a second finger, change nothing.
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 1, 1));
    input.HandleEvent(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    Frames(1);
    EXPECT_EQ(Flags(), "DH");
    // x is 0.25 * 400 = 100. y is flipped, so a quarter down from the top is 0.75 * 800 = 600.
    EXPECT_EQ(Input::mousePosition(), Vector3(100, 600, 0));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f));
    input.HandleEvent(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
    Frames(1);
    EXPECT_EQ(Flags(), "H") << "the second finger's release is not the primary's";
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 400, 0));
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 200, 400));
    input.HandleEvent(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    EXPECT_THAT(Frames(2), ElementsAre("U", "-"));
}

TEST_F(InputSystemTest, MouseButtonOneInDrawablePixels) {
    Screen::Set(1080, 1920, 2);
    input.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 0, 100, 60));
    Frames(1);
    EXPECT_EQ(Flags(), "DH");
    // The scale of 2 turns window units into pixels: x is 100 * 2 = 200 and y is 1920 - 60 * 2 =
    // 1800.
    EXPECT_EQ(Input::mousePosition(), Vector3(200, 1800, 0));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleEvent(focus);
    EXPECT_THAT(Frames(1), ElementsAre("U")) << "losing the focus releases the pointer";
}

TEST(InputSystemPumpTest, EventsPolledInAFrameAreLatchedInThatFrame) {
    // The dummy driver needs no display; the hint has to be set before SDL_Init chooses a driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    {
        // The inner block destroys the runtime and its subsystems before SDL_Quit shuts SDL down.
        Runtime runtime;
        runtime
            .AddSubsystem<InputSystem>();  // added first: the priorities still put the pump first
        runtime.AddSubsystem<EventPump>();
        SDL_Event down = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f);
        SDL_PushEvent(&down);
        runtime.RunFrame(1.0f / 60);
        // If the pump ran after the input system, the press would show up one frame late and this
        // would fail.
        EXPECT_TRUE(Input::GetMouseButtonDown(0));
        EXPECT_EQ(Input::mousePosition(), Vector3(270, 480, 0));
    }
    SDL_Quit();
}
