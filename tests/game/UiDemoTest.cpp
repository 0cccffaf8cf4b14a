// The shipped "Demo" scene booted headless with the UI: scripted presses on its button raise
// the counter, the name typed in its field shows on the label, and the UI fits a phone screen.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"
#include "game/demo/UiDemoCounter.h"

using namespace engine;
using gametest::TempDir;

namespace {

// The number at the end of a label: "Taps: 12" -> 12; -1 when there is none.
int TrailingNumber(const std::string& s) {
    size_t end = s.size(), start = end;
    while (start > 0 && s[start - 1] >= '0' && s[start - 1] <= '9') --start;
    return start == end ? -1 : std::stoi(s.substr(start));
}

class UiDemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(540, 960);
        Log::SetEcho(false);
        listener_ = Log::AddListener([this](const LogMessage& m) {
            if (m.type != LogType::Log) problems.push_back(m.text);
        });
        BootSettings s;
        s.dataDir = dir_.path().string();
        s.firstScene = "Demo";
        boot_ = std::make_unique<Boot>(std::move(s));
        boot_->runtime().AddSubsystem<UiSystem>();  // as the app adds it
        ASSERT_TRUE(boot_->LoadFirstScene());
        Frames(2);
        counter = boot_->runtime().FindObjectOfType<UiDemoCounter>();
        ASSERT_NE(counter, nullptr);
        ASSERT_TRUE(counter->label && counter->fill && counter->button && counter->nameField);
    }
    void TearDown() override {
        boot_.reset();
        Log::RemoveListener(listener_);
        Log::SetEcho(true);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) boot_->runtime().RunFrame(1.0f / 60.0f);
    }
    // A finger down and up again on the element's centre, each in a frame of its own.
    void TapOn(RectTransform* rt) {
        Vector2 p = rt->screenRect().center();
        boot_->input().Enqueue(InputEvent::Down(p));
        Frames(1);
        boot_->input().Enqueue(InputEvent::Up(p));
        Frames(1);
    }
    int Shown() const { return TrailingNumber(counter->label->text); }
    Boot& boot() { return *boot_; }

    UiDemoCounter* counter = nullptr;
    std::vector<std::string> problems;  // warnings and errors logged

private:
    TempDir dir_;
    std::unique_ptr<Boot> boot_;
    int listener_ = 0;
};

TEST_F(UiDemoTest, PressingTheButtonRaisesTheLabelsNumberAndTheFill) {
    EXPECT_EQ(Shown(), 0);
    EXPECT_EQ(counter->fill->fillAmount, 0);
    EXPECT_EQ(counter->fill->type, ImageType::Filled);

    RectTransform* button = counter->button->rectTransform();
    TapOn(button);
    EXPECT_EQ(Shown(), 1);
    TapOn(button);
    TapOn(button);
    EXPECT_EQ(Shown(), 3);
    EXPECT_NEAR(counter->fill->fillAmount, 3.0f / float(counter->goal), 1e-5f);

    // A press that leaves the button before it lifts is no press.
    Vector2 p = button->screenRect().center();
    boot().input().Enqueue(InputEvent::Down(p));
    Frames(1);
    boot().input().Enqueue(InputEvent::Move({p.x, 500}));
    Frames(1);
    boot().input().Enqueue(InputEvent::Up({p.x, 500}));
    Frames(1);
    EXPECT_EQ(Shown(), 3);

    // A tap beside the UI, on the island, reaches no widget.
    boot().input().Enqueue(InputEvent::Down({270, 480}));
    boot().input().Enqueue(InputEvent::Up({270, 480}));
    Frames(2);
    EXPECT_EQ(Shown(), 3);
}

TEST_F(UiDemoTest, TheBarFillsAtTheGoalAndStartsAgain) {
    RectTransform* button = counter->button->rectTransform();
    for (int i = 0; i < counter->goal; ++i) TapOn(button);
    EXPECT_EQ(Shown(), counter->goal);
    EXPECT_EQ(counter->fill->fillAmount, 1);
    TapOn(button);
    EXPECT_NEAR(counter->fill->fillAmount, 1.0f / float(counter->goal), 1e-5f);
}

TEST_F(UiDemoTest, TheNameTypedInTheFieldShowsOnTheLabel) {
    TapOn(counter->nameField->rectTransform());
    ASSERT_TRUE(counter->nameField->isFocused());
    boot().input().Enqueue(InputEvent::Typed("Ada"));
    Frames(1);
    boot().input().Enqueue(InputEvent::KeyPress(KeyCode::Return));
    Frames(1);
    boot().input().Enqueue(InputEvent::KeyRelease(KeyCode::Return));
    Frames(1);
    EXPECT_FALSE(counter->nameField->isFocused());
    TapOn(counter->button->rectTransform());
    EXPECT_EQ(counter->label->text, "Ada's taps: 1");
}

// Every element lies on the 540x960 portrait screen, and the top and bottom panels leave the
// island between them free.
TEST_F(UiDemoTest, TheUiFitsAPortraitPhoneScreen) {
    const Rect screen(0, 0, 540, 960);
    RectTransform* canvas = counter->GetComponent<RectTransform>();
    ASSERT_NE(canvas, nullptr);
    std::vector<RectTransform*> all;
    for (RectTransform* rt : RectTransform::all())
        if (rt->root() == canvas && rt != canvas) all.push_back(rt);
    ASSERT_GE(all.size(), 8u);
    for (RectTransform* rt : all) {
        Rect r = rt->screenRect();
        EXPECT_TRUE(r.width > 0 && r.height > 0) << rt->gameObject()->name();
        EXPECT_TRUE(r.xMin() >= screen.xMin() && r.xMax() <= screen.xMax() &&
                    r.yMin() >= screen.yMin() && r.yMax() <= screen.yMax())
            << rt->gameObject()->name();
    }
    Rect top = counter->label->rectTransform()->parentRect()->screenRect();
    Rect bottom = counter->button->rectTransform()->parentRect()->screenRect();
    EXPECT_GT(top.yMin() - bottom.yMax(), 960 * 0.4f)
        << "the middle of the screen shows the island";
    // Big enough for a finger.
    EXPECT_GE(counter->button->rectTransform()->screenRect().height, 44);
    EXPECT_GE(counter->nameField->rectTransform()->screenRect().height, 44);
}

}  // namespace
