// The on-screen error log: which messages it takes, the text it shows, and the fade of the
// text and its background over the display time, counted in frame time.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/services/ExceptionHandler.h"
#include "tests/support/LogCapture.h"

using engine::Log;

namespace {

class ErrorLog : public ::testing::Test {
protected:
    ErrorLog() {
        handler = engine::GameObject::Create("ExceptionHandler")->AddComponent<ExceptionHandler>();
    }
    ~ErrorLog() override { engine::Time::setTimeScale(1); }
    // Quarter-second frames, so that 1.5 s and 3 s are whole frames.
    void Seconds(float s) {
        for (float t = 0; t < s; t += 0.25f) runtime.RunFrame(0.25f);
    }
    float BackgroundAlpha() const { return handler->Style().background->GetPixel(0, 0).a; }

    LogCapture quiet;
    engine::Runtime runtime;
    ExceptionHandler* handler = nullptr;
};

TEST_F(ErrorLog, WarningsAndPlainLinesChangeNothing) {
    runtime.RunFrame(0.25f);
    Log::Message("just a line");
    Log::Warning("a warning");
    Log::Assert(false, "an assert");
    runtime.RunFrame(0.25f);
    EXPECT_EQ(handler->Error(), "");
    EXPECT_EQ(handler->Fade(), 0);
    EXPECT_EQ(handler->Style().textColor.a, 0);
    EXPECT_EQ(BackgroundAlpha(), 0);
}

TEST_F(ErrorLog, AnErrorShowsAtOnceThenFadesOverThreeSeconds) {
    runtime.RunFrame(0.25f);
    Log::Error("boom");
    EXPECT_EQ(handler->Error().rfind("Error: boom\n", 0), 0u) << handler->Error();
    EXPECT_GT(handler->Error().size(),
              std::string("Error: boom\n").size());  // the stack trace follows
    EXPECT_EQ(handler->Fade(), 1);
    EXPECT_EQ(handler->Style().textColor, Color(1, 0, 0, 1));
    EXPECT_EQ(BackgroundAlpha(), 1);
    EXPECT_EQ(handler->Style().fontSize, 30);

    Seconds(1.5f);
    EXPECT_NEAR(handler->Fade(), 0.5f, 1e-4f);
    EXPECT_NEAR(handler->Style().textColor.a, 0.5f, 1e-4f);
    EXPECT_NEAR(BackgroundAlpha(), 0.5f, 1e-4f);
    Seconds(1.5f);
    EXPECT_EQ(handler->Fade(), 0);
    EXPECT_EQ(BackgroundAlpha(), 0);
    Seconds(2);
    EXPECT_EQ(handler->Fade(), 0);                            // held at the end
    EXPECT_EQ(handler->Error().rfind("Error: boom", 0), 0u);  // the text stays, invisible
}

TEST_F(ErrorLog, ASecondErrorReplacesTheFirstAtFullOpacity) {
    Log::Exception("first");
    Seconds(0.75f);
    ASSERT_LT(handler->Fade(), 1);
    Log::Exception("second");
    EXPECT_EQ(handler->Error().rfind("Exception: second\n", 0), 0u) << handler->Error();
    EXPECT_EQ(handler->Fade(), 1);
}

TEST_F(ErrorLog, ThePausedGameHoldsTheFade) {
    Log::Error("boom");
    Seconds(0.75f);
    float held = handler->Fade();
    engine::Time::setTimeScale(0);
    Seconds(5);
    EXPECT_EQ(handler->Fade(), held);
}

TEST_F(ErrorLog, AnErrorFromAnotherThreadShowsOnTheNextFrame) {
    std::thread([] { Log::Error("from the store's writer"); }).join();
    runtime.RunFrame(0.25f);
    EXPECT_EQ(handler->Error().rfind("Error: from the store's writer\n", 0), 0u)
        << handler->Error();
    EXPECT_GT(handler->Fade(), 0.9f);
}

TEST_F(ErrorLog, ADisabledHandlerDoesNotListen) {
    handler->setEnabled(false);
    Log::Error("unseen");
    handler->setEnabled(true);
    runtime.RunFrame(0.25f);
    EXPECT_EQ(handler->Error(), "");
}

}  // namespace
