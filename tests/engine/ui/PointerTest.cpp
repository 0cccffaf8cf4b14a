// Which widget the pointer reaches: top-most first, labels pass presses to their button,
// non-interactable widgets block without clicking, inactive parts are never hit; a click
// needs the release over the widget it went down on; the game's pointer flags stay raw.
#include <gtest/gtest.h>

#include "UiTestKit.h"

namespace uitest {
namespace {

// Records what the game's own code sees of the pointer.
class PressProbe : public Behaviour {
public:
    void Update() override {
        if (Input::GetMouseButtonDown(0)) ++downs;
        if (Input::GetMouseButtonUp(0)) ++ups;
    }
    int downs = 0, ups = 0;
};

TEST_F(UiTest, TheTopMostOfOverlappingButtonsGetsTheClick) {
    GameObject* canvas = MakeCanvas();
    int under = 0, over = 0;
    MakeButton("Under", canvas, {0, 0}, {300, 300}, &under);
    MakeButton("Over", canvas, {100, 0}, {300, 300}, &over);  // later sibling: drawn on top
    Frame();

    Tap(Px({100, 0}));  // where both overlap
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    Tap(Px({-120, 0}));  // only the lower one
    EXPECT_EQ(under, 1);
    EXPECT_EQ(over, 1);
    Tap(Px({400, 400}));  // nothing there
    EXPECT_EQ(under + over, 2);
}

TEST_F(UiTest, ChildrenAreOverTheirParentsAndLabelsPassPressesUp) {
    GameObject* canvas = MakeCanvas();
    int parentClicks = 0, childClicks = 0;
    Button* parent = MakeButton("Parent", canvas, {0, 0}, {400, 400}, &parentClicks);
    MakeButton("Child", parent->gameObject(), {0, 100}, {100, 100}, &childClicks);
    GameObject* label = MakeElement("Label", parent->gameObject(), {0, -100}, {300, 100});
    label->AddComponent<Text>()->raycastTarget = true;  // even a label that takes the pointer
    Frame();

    Tap(Px({0, 100}));
    EXPECT_EQ(childClicks, 1);
    EXPECT_EQ(parentClicks, 0);
    Tap(Px({0, -100}));  // on the label: the button it belongs to
    EXPECT_EQ(parentClicks, 1);
}

TEST_F(UiTest, LaterCanvasesByOrderAreOnTopWhateverTheCreationOrder) {
    GameObject* high = MakeCanvas("High", 5);
    GameObject* low = MakeCanvas("Low", 0);
    int highClicks = 0, lowClicks = 0;
    MakeButton("H", high, {0, 0}, {200, 200}, &highClicks);
    MakeButton("L", low, {0, 0}, {200, 200}, &lowClicks);
    Frame();
    Tap(Px({0, 0}));
    EXPECT_EQ(highClicks, 1);
    EXPECT_EQ(lowClicks, 0);
}

TEST_F(UiTest, OnePressAndReleaseIsOneClick) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("B", canvas, {0, 0}, {200, 200}, &clicks);
    Frame();
    Press(Px({0, 0}));
    EXPECT_EQ(clicks, 0);  // not on the press
    Frame(3);              // held
    EXPECT_EQ(clicks, 0);
    Release(Px({10, 10}));
    EXPECT_EQ(clicks, 1);
    Frame(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ReleasingAwayFromTheButtonDoesNotClick) {
    GameObject* canvas = MakeCanvas();
    int a = 0, b = 0;
    MakeButton("A", canvas, {-200, 0}, {200, 200}, &a);
    MakeButton("B", canvas, {200, 0}, {200, 200}, &b);
    Frame();
    Press(Px({-200, 0}));
    Move(Px({200, 0}));
    Release(Px({200, 0}));  // over another button: neither clicks
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
}

TEST_F(UiTest, ANonInteractableButtonNeitherClicksNorLetsThePressThrough) {
    GameObject* canvas = MakeCanvas();
    int under = 0, off = 0;
    MakeButton("Under", canvas, {0, 0}, {400, 400}, &under);
    Button* disabled = MakeButton("Off", canvas, {0, 0}, {200, 200}, &off);
    disabled->interactable = false;
    Frame();
    Tap(Px({0, 0}));
    EXPECT_EQ(off, 0);
    EXPECT_EQ(under, 0);
    EXPECT_EQ(disabled->currentSelectionState(), SelectionState::Disabled);
    // Greyed: the disabled tint is on its image.
    EXPECT_NEAR(disabled->GetComponent<Image>()->drawColor().a, ColorBlock{}.disabledColor.a,
                1e-3f);

    disabled->interactable = true;
    Tap(Px({0, 0}));
    EXPECT_EQ(off, 1);
    EXPECT_EQ(under, 0);
}

TEST_F(UiTest, AButtonThatTurnsNonInteractableWhileHeldDoesNotClick) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("B", canvas, {0, 0}, {200, 200}, &clicks);
    Frame();
    Press(Px({0, 0}));
    b->interactable = false;
    Release(Px({0, 0}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiTest, APressOnAButtonIsStillARawPressForTheGame) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("B", canvas, {0, 0}, {200, 200}, &clicks);
    auto* probe = GameObject::Create("Probe")->AddComponent<PressProbe>();
    Frame();
    Press(Px({0, 0}));
    EXPECT_EQ(probe->downs, 1);
    EXPECT_TRUE(ui->IsPointerOverUi());
    Release(Px({0, 0}));
    EXPECT_EQ(probe->ups, 1);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, InactiveParentsHideTheirChildrenFromThePointer) {
    GameObject* canvas = MakeCanvas();
    int below = 0, hidden = 0;
    MakeButton("Below", canvas, {0, 0}, {300, 300}, &below);
    GameObject* panel = MakeElement("Panel", canvas, {0, 0}, {600, 600});
    MakeButton("Hidden", panel, {0, 0}, {300, 300}, &hidden);
    panel->SetActive(false);
    Frame();
    Tap(Px({0, 0}));
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(below, 1);

    panel->SetActive(true);
    Tap(Px({0, 0}));
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(below, 1);
}

TEST_F(UiTest, AGraphicThatTakesThePointerBlocksWidgetsUnderIt) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    MakeButton("B", canvas, {0, 0}, {200, 200}, &clicks);
    GameObject* cover = MakeElement("Cover", canvas, {0, 0}, {1080, 1920});
    auto* img = cover->AddComponent<Image>();
    img->color = Color::clear();  // invisible, still in the way
    Frame();
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 0);
    img->raycastTarget = false;
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, HoverAndPressTintTheButtonsImage) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton("B", canvas, {0, 0}, {200, 200}, nullptr);
    b->colors.fadeDuration = 0;
    Move(Px({0, 0}));
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Highlighted);
    EXPECT_NEAR(b->GetComponent<Image>()->drawColor().r, b->colors.highlightedColor.r, 1e-4f);
    Press(Px({0, 0}));
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
    EXPECT_NEAR(b->GetComponent<Image>()->drawColor().r, b->colors.pressedColor.r, 1e-4f);
    Release(Px({0, 0}));
    Move(Px({400, 400}));
    EXPECT_EQ(b->currentSelectionState(), SelectionState::Normal);
    EXPECT_NEAR(b->GetComponent<Image>()->drawColor().r, 1, 1e-4f);
}

TEST_F(UiTest, AClickThatDestroysItsButtonIsSafe) {
    GameObject* canvas = MakeCanvas();
    Button* b = MakeButton("B", canvas, {0, 0}, {200, 200}, nullptr);
    GameObject* go = b->gameObject();
    int clicks = 0;
    b->onClick.AddListener([&] {
        ++clicks;
        runtime.DestroyImmediate(go);
    });
    Frame();
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
    Tap(Px({0, 0}));
    EXPECT_EQ(clicks, 1);
}

// The frame's layout is reused for the pointer unless something changed since it was drawn:
// a button moved, hidden or re-shown between frames is hit where it is now, at once.
TEST_F(UiTest, AButtonChangedBetweenFramesIsHitWhereItIsNow) {
    GameObject* canvas = MakeCanvas();
    int clicks = 0;
    Button* b = MakeButton("Moving", canvas, {-300, 0}, {200, 200}, &clicks);
    Frame();
    b->GetComponent<RectTransform>()->anchoredPosition = {300, 0};
    Tap(Px({-300, 0}));
    EXPECT_EQ(clicks, 0) << "no longer there";
    b->GetComponent<RectTransform>()->anchoredPosition = {-300, 0};
    Tap(Px({-300, 0}));
    EXPECT_EQ(clicks, 1) << "back, and taken at once";
    b->gameObject()->SetActive(false);
    Tap(Px({-300, 0}));
    EXPECT_EQ(clicks, 1) << "hidden";
    b->gameObject()->SetActive(true);
    Tap(Px({-300, 0}));
    EXPECT_EQ(clicks, 2) << "shown again";
}

}  // namespace
}  // namespace uitest
