// Toggles, sliders and drop-downs worked by scripted taps and drags.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace uitest {
namespace {

// Every change is recorded through onValueChanged, so the test checks both the state and the
// number of events behind it.
TEST_F(UiTest, AToggleFlipsOnEachClickAndShowsItsCheckMark) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Toggle", canvas, {0, 0}, {100, 100});
    go->AddComponent<Image>();
    auto* toggle = go->AddComponent<Toggle>();
    auto* check = MakeElement("Check", go, {0, 0}, {60, 60})->AddComponent<Image>();
    toggle->graphic = check;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool on) { seen.push_back(on); });
    Frame();
    EXPECT_EQ(check->drawColor().a, 0);  // off: the mark is hidden

    Tap(Px({0, 0}));
    EXPECT_TRUE(toggle->isOn);
    EXPECT_EQ(check->drawColor().a, 1);
    Tap(Px({30, 30}));  // the check mark is on the toggle: same toggle
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    // This sets the value silently, which leaves SetIsOn(true) with nothing to change. The two
    // events from the taps are still the only ones.
    toggle->SetIsOnWithoutNotify(true);
    toggle->SetIsOn(true);  // no change, no event
    EXPECT_EQ(seen.size(), 2u);
}

// The slider is 400 wide and centred, so it runs from -200 to 200. A press at 100 is 300 / 400 =
// 0.75 along, and 10 + 0.75 * 10 = 17.5. No Image or handle is added, and the press still lands.
TEST_F(UiTest, ASliderFollowsThePressAndTheDrag) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Slider", canvas, {0, 0}, {400, 60});
    auto* slider = go->AddComponent<Slider>();
    slider->minValue = 10;
    slider->maxValue = 20;
    slider->value = 10;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
    Frame();

    Press(Px({100, 0}));  // three quarters along
    EXPECT_NEAR(slider->value, 17.5f, 1e-3f);
    Move(Px({-200, 0}));  // dragging to the left end
    EXPECT_NEAR(slider->value, 10, 1e-3f);
    Move(Px({900, 0}));  // past the right end: clamped
    EXPECT_NEAR(slider->value, 20, 1e-3f);
    Release(Px({900, 0}));
    // One event for the press and one for each move: 17.5, 10 and 20. Letting go at the last point
    // adds none.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_NEAR(slider->normalizedValue(), 1, 1e-5f);

    slider->wholeNumbers = true;
    Tap(Px({-110, 0}));  // 90 units from the left: 2.25 -> 12
    EXPECT_EQ(slider->value, 12);
}

// The slider's left edge is at 540 - 200 = 340. A value of 0.25 covers 100 of its 400 units, so
// the fill runs from 340 to 440 and the handle is centred on 440.
TEST_F(UiTest, ASliderMovesItsFillAndHandleParts) {
    GameObject* canvas = MakeCanvas();
    GameObject* go = MakeElement("Slider", canvas, {0, 0}, {400, 60});
    auto* slider = go->AddComponent<Slider>();
    auto* fill = MakeElement("Fill", go, {0, 0}, {0, 0})->GetComponent<RectTransform>();
    // With no size of its own, the fill takes its width and height from the slider.
    fill->sizeDelta = {0, 0};
    auto* handle = MakeElement("Handle", go, {0, 0}, {40, 60})->GetComponent<RectTransform>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    slider->value = 0.25f;
    Frame();
    ExpectRectNear(fill->screenRect(), {340, 930, 100, 60});
    EXPECT_NEAR(handle->screenRect().center().x, 440, 0.01f);
}

// A closed drop-down 400x100 at the screen's centre with three options. The frame at the end of
// the constructor lets the caption pick up the first option, so tests start from a settled widget.
class DropdownTest : public UiTest {
protected:
    DropdownTest() {
        canvas = MakeCanvas();
        GameObject* go = MakeElement("Dropdown", canvas, {0, 0}, {400, 100});
        go->AddComponent<Image>();
        dropdown = go->AddComponent<Dropdown>();
        dropdown->options = {"Easy", "Normal", "Hard"};
        dropdown->onValueChanged.AddListener([this](int v) { seen.push_back(v); });
        caption = MakeElement("Caption", go, {0, 0}, {300, 100})->AddComponent<Text>();
        dropdown->captionText = caption;
        Frame();
    }
    GameObject* canvas = nullptr;
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    std::vector<int> seen;
};

TEST_F(DropdownTest, PickingAnItemSetsTheValue) {
    EXPECT_EQ(caption->text, "Easy");
    Tap(Px({0, 0}));
    EXPECT_TRUE(dropdown->isExpanded());
    // Items are as tall as the widget, 100 units. The widget ends at -50, so item 0 covers -50 to
    // -150, item 1 goes on to -250 and item 2 to -350.
    Tap(Px({0, -300}));  // the list hangs below: item 2 is 250..350 units down
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value, 2);
    EXPECT_EQ(caption->text, "Hard");
    EXPECT_EQ(seen, std::vector<int>{2});

    Tap(Px({0, 0}));
    Tap(Px({0, -300}));  // the same item again: no change, no event
    EXPECT_EQ(seen.size(), 1u);
}

// The button spans -90 to -150, wholly inside the place of item 0. The first tap proves it can be
// clicked while the list is closed, so a count that stays at 1 later is the list's doing.
TEST_F(DropdownTest, AnOpenListTakesPressesMeantForWhatIsUnderIt) {
    int clicks = 0;
    MakeButton("Under", canvas, {0, -120}, {400, 60}, &clicks);  // where item 0 will hang
    Tap(Px({0, -120}));
    EXPECT_EQ(clicks, 1);

    Tap(Px({0, 0}));
    EXPECT_TRUE(dropdown->isExpanded());
    Tap(Px({0, -120}));  // item 0, over the button
    EXPECT_EQ(clicks, 1);
    // Item 0 was already chosen, so picking it raises no event, and seen is still empty further
    // down.
    EXPECT_EQ(dropdown->value, 0);

    Tap(Px({0, 0}));
    Tap(Px({0, 600}));  // outside: closes, nothing else happens
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_TRUE(seen.empty());
    // With the list closed again, the same point reaches the button.
    Tap(Px({0, -120}));
    EXPECT_EQ(clicks, 2);
}

// The widget is 100 high and centred 110 above the screen's bottom, which leaves 60 units below it
// for a list of 300. Opened upwards, the items keep their top-to-bottom order, so the last one
// lies next to the widget.
TEST_F(DropdownTest, NearTheBottomTheListOpensUpwards) {
    dropdown->rectTransform()->anchoredPosition = {0, -850};  // 110 units above the bottom edge
    Frame();
    Tap(Px({0, -850}));
    ASSERT_TRUE(dropdown->isExpanded());
    Tap(Px({0, -850 + 50 + 50}));  // just above the widget: the last item
    EXPECT_EQ(dropdown->value, 2);
    Tap(Px({0, -850}));
    Tap(Px({0, -850 + 50 + 250}));  // the first item is the farthest up
    EXPECT_EQ(dropdown->value, 0);
}

TEST_F(DropdownTest, TheOpenListIsDrawnAndClosesWithItsObject) {
    Frame();
    // The triangle count with the list closed is the baseline: more must be drawn while it is
    // open.
    int closed = ui->trianglesLastFrame();
    Tap(Px({0, 0}));
    Frame();
    EXPECT_GT(ui->trianglesLastFrame(), closed);
    dropdown->gameObject()->SetActive(false);
    Frame();
    EXPECT_FALSE(dropdown->isExpanded());
    dropdown->gameObject()->SetActive(true);
    Frame();
    // Back at the baseline: switching the object on again does not bring the list back.
    EXPECT_EQ(ui->trianglesLastFrame(), closed);
}

}  // namespace
}  // namespace uitest
