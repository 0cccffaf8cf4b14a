#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "tests/support/LogCapture.h"

using namespace engine;

namespace {

class Stepper : public Component {
public:
    std::vector<std::int64_t> frames;  // frame of each resumption
    // Leaves one entry when started and a second when the wait is over, so frames.size() tells
    // whether it still waits.
    Routine WaitThenMark(float seconds) {
        frames.push_back(Time::frameCount());
        co_await Seconds{seconds};
        frames.push_back(Time::frameCount());
    }
    Routine EveryFrame() {
        for (;;) {
            frames.push_back(Time::frameCount());
            co_await NextFrame{};
        }
    }
    // The suspended coroutine keeps a reference parameter as a reference, so the caller's int must
    // outlive the routine.
    Routine Child(int& done) {
        co_await NextFrame{};
        co_await NextFrame{};
        done = int(Time::frameCount());
    }
    Routine Parent(int& childDone, int& parentDone) {
        co_await Child(childDone);
        parentDone = int(Time::frameCount());
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared first because members are built in this order, so it exists when the next
    // initializer calls Create.
    Runtime runtime;
    Stepper* s = GameObject::Create("s")->AddComponent<Stepper>();
};

}  // namespace

TEST_F(RoutineTest, SecondsCountScaledTime) {
    s->StartRoutine(s->WaitThenMark(0.5f));
    for (int i = 0; i < 29; ++i) runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(s->frames.size(), 1u);
    runtime.RunFrame(1.0f / 60);
    ASSERT_EQ(s->frames.size(), 2u);
    EXPECT_EQ(s->frames[1], 30);
}

TEST_F(RoutineTest, TimeScaleZeroHoldsTimedWaitsButNotZeroWaits) {
    Time::setTimeScale(0);
    s->StartRoutine(s->WaitThenMark(0.1f));
    for (int i = 0; i < 20; ++i) runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(s->frames.size(), 1u);
    auto* other = GameObject::Create("o")->AddComponent<Stepper>();
    other->StartRoutine(other->WaitThenMark(0));
    runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(other->frames.size(), 2u) << "a zero wait ends on the next frame even when paused";
    Time::setTimeScale(1);
    // Six frames of 1/60 are the 0.1 seconds asked for, so the paused frames before them counted
    // for nothing.
    for (int i = 0; i < 6; ++i) runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(s->frames.size(), 2u);
}

TEST_F(RoutineTest, RoutinesEndWithTheirOwner) {
    s->StartRoutine(s->EveryFrame());
    runtime.RunFrame(0.01f);
    runtime.RunFrame(0.01f);
    EXPECT_EQ(s->frames.size(), 3u);
    Destroy(s->gameObject());
    runtime.RunFrame(0.01f);  // still resumes this frame; destroyed at its end
    EXPECT_EQ(runtime.routines().count(), 0u);
    runtime.RunFrame(0.01f);
}

TEST_F(RoutineTest, StopRoutineAndDeactivationEndRoutines) {
    RoutineHandle h = s->StartRoutine(s->EveryFrame());
    s->StartRoutine(s->WaitThenMark(100));
    EXPECT_EQ(runtime.routines().count(), 2u);
    s->StopRoutine(h);
    EXPECT_EQ(runtime.routines().count(), 1u);
    // Deactivation drops the remaining routine at once, with no frame in between, although its
    // wait had 100 seconds to go.
    s->gameObject()->SetActive(false);
    EXPECT_EQ(runtime.routines().count(), 0u);
}

TEST_F(RoutineTest, AwaitingASubRoutineResumesWhenItEnds) {
    int childDone = 0, parentDone = 0;
    s->StartRoutine(s->Parent(childDone, parentDone));
    for (int i = 0; i < 3; ++i) runtime.RunFrame(0.01f);
    // Started in frame 0, Child passes its two waits in frames 1 and 2; Parent goes on in that
    // same frame 2 and not in the next.
    EXPECT_EQ(childDone, 2);
    EXPECT_EQ(parentDone, 2);
}

TEST_F(RoutineTest, SeveralRoutinesOnOneOwnerRunSideBySide) {
    auto* a = GameObject::Create("a")->AddComponent<Stepper>();
    a->StartRoutine(a->EveryFrame());
    a->StartRoutine(a->EveryFrame());
    runtime.RunFrame(0.01f);
    EXPECT_EQ(a->frames.size(), 4u);
}

namespace {
struct Sleeper : Component {
    std::vector<std::pair<int, std::int64_t>>* log = nullptr;  // (sleeper, frame it woke in)
    Routine Sleep(int who, float seconds, bool real) {
        if (real)
            co_await RealSeconds{seconds};
        else
            co_await Seconds{seconds};
        log->push_back({who, Time::frameCount()});
    }
};
}  // namespace

// Waits started out of order wake at the frame their time is reached (at 60 frames a second:
// frame ceil(t * 60)); routines due in the same frame resume in start order, timed or not.
TEST_F(RoutineTest, TimedWaitsWakeInTheirFrameAndInStartOrder) {
    std::vector<std::pair<int, std::int64_t>> log;
    auto* z = GameObject::Create("z")->AddComponent<Sleeper>();
    z->log = &log;
    const struct {
        float seconds;
        bool real;
    } waits[] = {
        {0.5f, false}, {0.1f, true}, {0.25f, false}, {0.1f, false}, {0.5f, true}, {0.0f, false},
    };
    for (int i = 0; i < 6; ++i) z->StartRoutine(z->Sleep(i, waits[i].seconds, waits[i].real));
    for (int f = 0; f < 40; ++f) runtime.RunFrame(1.0f / 60);
    using P = std::pair<int, std::int64_t>;
    EXPECT_EQ(log, (std::vector<P>{{5, 1}, {1, 6}, {3, 6}, {2, 15}, {0, 30}, {4, 30}}));
}

// A stopped sleeper never wakes, and a routine that sleeps again is filed again.
TEST_F(RoutineTest, StoppedSleepersStayAsleepAndRepeatedSleepsKeepTheirBeat) {
    std::vector<std::pair<int, std::int64_t>> log;
    auto* z = GameObject::Create("z")->AddComponent<Sleeper>();
    z->log = &log;
    RoutineHandle gone = z->StartRoutine(z->Sleep(1, 0.2f, false));
    z->StartRoutine(z->Sleep(2, 0.2f, false));
    runtime.RunFrame(1.0f / 60);
    z->StopRoutine(gone);
    std::vector<std::int64_t> ticks;
    // The vector is a parameter and not a capture: captures live in the lambda object, a temporary
    // that is gone by the first resumption, while parameters are kept in the coroutine itself.
    s->StartRoutine([](std::vector<std::int64_t>& out) -> Routine {
        for (int i = 0; i < 3; ++i) {
            co_await Seconds{0.1f};
            out.push_back(Time::frameCount());
        }
    }(ticks));
    for (int f = 0; f < 30; ++f) runtime.RunFrame(1.0f / 60);
    using P = std::pair<int, std::int64_t>;
    EXPECT_EQ(log, (std::vector<P>{{2, 12}}));
    // This routine starts after frame 1 and 0.1 seconds are 6 frames, giving 1 + 6 = 7, then 13
    // and 19. Sleeper 2 started in frame 0, so its 0.2 seconds end in frame 12.
    EXPECT_EQ(ticks, (std::vector<std::int64_t>{7, 13, 19}));
}

// Many sleepers with spread-out wake times: each wakes exactly once, in its own frame.
TEST_F(RoutineTest, ManySleepersEachWakeOnceInTheirFrame) {
    std::vector<std::pair<int, std::int64_t>> log;
    auto* z = GameObject::Create("z")->AddComponent<Sleeper>();
    z->log = &log;
    const int n = 5000;
    for (int i = 0; i < n; ++i)
        z->StartRoutine(z->Sleep(i, float((i * 37) % 100 + 1) / 60.0f, false));
    for (int f = 0; f < 110; ++f) runtime.RunFrame(1.0f / 60);
    ASSERT_EQ(log.size(), size_t(n));
    std::vector<int> seen(n, 0);
    for (size_t k = 0; k < log.size(); ++k) {
        auto [who, frame] = log[k];
        ++seen[size_t(who)];
        EXPECT_EQ(frame, (who * 37) % 100 + 1) << "sleeper " << who;
        if (k > 0 && log[k - 1].second == frame) {
            EXPECT_LT(log[k - 1].first, who);  // start order
        }
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), n);
    EXPECT_EQ(runtime.routines().count(), 0u);
}

// An owner that cannot run routines never runs the body, not even up to its first wait, and
// the log says why; once it is back, a new start runs as usual.
TEST_F(RoutineTest, ARoutineStartedOnAnInactiveOwnerDoesNotRun) {
    struct Case {
        const char* what;
        void (*makeIdle)(Stepper*);
        void (*wake)(Stepper*);
    };
    for (const Case& c : {
             Case{"object is inactive", [](Stepper* x) { x->gameObject()->SetActive(false); },
                  [](Stepper* x) { x->gameObject()->SetActive(true); }},
             Case{"component is disabled", [](Stepper* x) { x->setEnabled(false); },
                  [](Stepper* x) { x->setEnabled(true); }},
         }) {
        auto* idle = GameObject::Create("idle")->AddComponent<Stepper>();
        c.makeIdle(idle);
        LogCapture log;
        RoutineHandle h = idle->StartRoutine(idle->EveryFrame());
        for (int i = 0; i < 3; ++i) runtime.RunFrame(1.0f / 60);
        EXPECT_TRUE(idle->frames.empty()) << c.what;
        EXPECT_FALSE(runtime.routines().IsRunning(h)) << c.what;
        EXPECT_NE(log.All().find(c.what), std::string::npos) << log.All();
        EXPECT_NE(log.All().find("'idle'"), std::string::npos) << log.All();

        c.wake(idle);
        idle->StartRoutine(idle->EveryFrame());
        runtime.RunFrame(1.0f / 60);
        EXPECT_EQ(idle->frames.size(), 2u) << c.what;
        Destroy(idle->gameObject());
        runtime.RunFrame(1.0f / 60);
    }
}
