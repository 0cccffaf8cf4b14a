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
    s->gameObject()->SetActive(false);
    EXPECT_EQ(runtime.routines().count(), 0u);
}

TEST_F(RoutineTest, AwaitingASubRoutineResumesWhenItEnds) {
    int childDone = 0, parentDone = 0;
    s->StartRoutine(s->Parent(childDone, parentDone));
    for (int i = 0; i < 3; ++i) runtime.RunFrame(0.01f);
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
             Case{"component is disabled", [](Stepper* x) { x->setEnabled(false); }, [](Stepper* x) { x->setEnabled(true); }},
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
