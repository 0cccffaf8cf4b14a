// Editing an input field with scripted presses, typed text and keys.
#include <gtest/gtest.h>

#include <vector>

#include "UiTestKit.h"
#include "engine/ui/InputField.h"

namespace uitest {
namespace {

// Drives one 800 by 120 field in the middle of a fresh canvas with taps, typed text and keys, then
// compares its text with what it reported. An edit has to be started first, by a tap or by
// ActivateInputField, because text typed without focus is dropped. Two records are filled by the
// field's events: changes counts onValueChanged calls, and ended keeps the text passed to each
// onEndEdit.
class InputFieldTest : public UiTest {
protected:
    InputFieldTest() {
        canvas = MakeCanvas();
        GameObject* go = MakeElement("Field", canvas, {0, 0}, {800, 120});
        go->AddComponent<Image>();
        field = go->AddComponent<InputField>();
        field->onEndEdit.AddListener([this](std::string t) { ended.push_back(t); });
        field->onValueChanged.AddListener([this](std::string) { ++changes; });
        Frame();
    }
    GameObject* canvas = nullptr;
    InputField* field = nullptr;
    std::vector<std::string> ended;
    int changes = 0;
};

TEST_F(InputFieldTest, ATapFocusesAndTypedTextGoesIn) {
    Type("ignored");  // not focused yet
    EXPECT_EQ(field->text, "");
    Tap(Px({0, 0}));
    EXPECT_TRUE(field->isFocused());
    EXPECT_EQ(ui->selected(), field);
    Type("Ahab");
    Type(" the captain");
    EXPECT_EQ(field->text, "Ahab the captain");
    EXPECT_EQ(field->caretPosition(), 16);
    // One change per Type call, not per character: sixteen characters arrive in two calls and
    // count as two.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(ended.empty());
}

TEST_F(InputFieldTest, KeysEditAroundTheCaret) {
    Tap(Px({0, 0}));
    Type("Shp");
    Key(KeyCode::LeftArrow);
    Type("i");  // in before the last letter
    EXPECT_EQ(field->text, "Ship");
    // After the insert the caret is at 3, between i and p, so without End the Backspace would take
    // the i and leave "Shp".
    Key(KeyCode::End);
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "Shi");
    Key(KeyCode::Home);
    Key(KeyCode::Delete);
    EXPECT_EQ(field->text, "hi");
    Key(KeyCode::Backspace);  // nothing before the caret
    EXPECT_EQ(field->text, "hi");
}

TEST_F(InputFieldTest, BackspaceRemovesAWholeCharacterNotAByte) {
    Tap(Px({0, 0}));
    Type("Zoë");
    // ë is two bytes in UTF-8, so removing a single byte would leave "Zo" plus half a sequence.
    Key(KeyCode::Backspace);
    EXPECT_EQ(field->text, "Zo");
    Type("\xC3\xA9");  // é
    Key(KeyCode::LeftArrow);
    Type("x");
    EXPECT_EQ(field->text, "Zox\xC3\xA9");
}

TEST_F(InputFieldTest, ReturnEndsTheEditOnceWithTheText) {
    Tap(Px({0, 0}));
    Type("Nemo");
    Key(KeyCode::Return);
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ui->selected(), nullptr);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Nemo");
    Type("more");  // no longer editing
    EXPECT_EQ(field->text, "Nemo");
    EXPECT_EQ(ended.size(), 1u);
}

TEST_F(InputFieldTest, EscapePutsTheOldTextBack) {
    field->text = "Player";
    Tap(Px({0, 0}));
    Key(KeyCode::Backspace);
    Type("X");
    EXPECT_EQ(field->text, "PlayeX");
    // Escape goes back to the text held when the tap gave focus, and still fires onEndEdit, with
    // that restored text.
    Key(KeyCode::Escape);
    EXPECT_EQ(field->text, "Player");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Player");
}

TEST_F(InputFieldTest, APressElsewhereEndsTheEdit) {
    int clicks = 0;
    MakeButton("Other", canvas, {0, 500}, {200, 200}, &clicks);
    Tap(Px({0, 0}));
    Type("Ishmael");
    Tap(Px({0, 500}));  // on a button: it clicks and the field lets go
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Ishmael");
    EXPECT_EQ(clicks, 1);

    Tap(Px({0, 0}));
    Tap(Px({0, -700}));  // on nothing at all
    EXPECT_EQ(ended.size(), 2u);
}

TEST_F(InputFieldTest, TheCharacterLimitCountsCharacters) {
    field->characterLimit = 4;
    Tap(Px({0, 0}));
    // Five characters are ten bytes here; four go in and the fifth is dropped, where a limit of 4
    // bytes would stop after two.
    Type("ééééé");
    EXPECT_EQ(field->text, "éééé");
    Type("a");
    EXPECT_EQ(field->text, "éééé");
}

TEST_F(InputFieldTest, APressPutsTheCaretNearestThePointer) {
    field->text = "WWWWWWWW";
    field->alignment = TextAnchor::MiddleLeft;
    Frame();
    auto offsets = field->CaretOffsets();
    // The text starts at the field's left edge plus padding: 540 - 400 + padding pixels.
    float left = 540 - 400 + field->padding;
    Tap({left + (offsets[3] + offsets[4]) * 0.5f - 2,
         960});  // just left of the gap between 3 and 4
    EXPECT_EQ(field->caretPosition(), 3);
    Tap({left + offsets[6] + 1, 960});
    EXPECT_EQ(field->caretPosition(), 6);
    Type("!");
    EXPECT_EQ(field->text, "WWWWWW!WW");
}

TEST_F(InputFieldTest, ANonInteractableFieldDoesNotFocus) {
    field->interactable = false;
    Tap(Px({0, 0}));
    Type("abc");
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(field->text, "");
}

TEST_F(InputFieldTest, DeactivatingTheObjectEndsTheEdit) {
    Tap(Px({0, 0}));
    Type("Queequeg");
    // Unlike Escape, deactivation keeps what was typed and reports it.
    field->gameObject()->SetActive(false);
    Frame();
    EXPECT_FALSE(field->isFocused());
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Queequeg");
}

TEST_F(InputFieldTest, CodeCanStartAnEdit) {
    field->ActivateInputField();
    Type("Pip");
    EXPECT_EQ(field->text, "Pip");
    EXPECT_EQ(ui->selected(), field);
}

}  // namespace
}  // namespace uitest
