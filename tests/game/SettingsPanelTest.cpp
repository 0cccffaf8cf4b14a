// The developer settings panel: how each row kind shows a value and reads it back, the colour
// widget driven by the pointer, and the shipped panel played through the screen: opened from
// the start screen, a play and the pause card, coins edited and saved, the save cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/Time.h"
#include "engine/store/Store.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/base/A.h"
#include "game/base/ColorPicker.h"
#include "game/base/ControllerVariables.h"
#include "game/base/SettingsRow.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/enums/Data.h"
#include "tests/engine/ui/UiTestKit.h"

using engine::GameObject;

namespace {

// ---- row kinds ----------------------------------------------------------------------------

// A row object of the given kind with its widget; a "Vector" row gets one field per text.
GameObject* Row(const std::string& kind, const std::vector<std::string>& texts = {}) {
    GameObject* row = GameObject::Create(kind);
    if (kind == "InputField")
        row->AddComponent<engine::InputField>()->text = texts.empty() ? "" : texts[0];
    if (kind == "Toggle") row->AddComponent<engine::Toggle>();
    if (kind == "Slider") row->AddComponent<engine::Slider>();
    if (kind == "Dropdown") row->AddComponent<engine::Dropdown>()->options = {"a", "b", "c", "d"};
    if (kind == "Vector")
        for (const std::string& t : texts) {
            GameObject* child = GameObject::Create("Component");
            child->transform()->SetParent(row->transform(), false);
            child->AddComponent<engine::InputField>()->text = t;
        }
    return row;
}

struct ReadCase {
    const char* name;
    const char* kind;
    std::vector<std::string> texts;
    DataValue current;
    DataValue want;
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class RowRead : public ::testing::TestWithParam<ReadCase> {
protected:
    engine::Runtime runtime;
};

TEST_P(RowRead, TakesTheWidgetsValueByTheVariablesType) {
    const ReadCase& c = GetParam();
    GameObject* row = Row(c.kind, c.texts);
    EXPECT_EQ(SettingsRow::Read(row, c.current), c.want);
}

INSTANTIATE_TEST_SUITE_P(
    SettingsPanel, RowRead,
    ::testing::Values(
        ReadCase{"IntParsed", "InputField", {"42"}, 5, 42},
        ReadCase{"IntSpacesAndSign", "InputField", {" +7 "}, 5, 7},
        ReadCase{"IntNotANumber", "InputField", {"abc"}, 90, 0},
        ReadCase{"IntWithAPoint", "InputField", {"12.5"}, 90, 0},
        ReadCase{"IntPastTheRange", "InputField", {"99999999999"}, 90, 0},
        ReadCase{"FloatParsed", "InputField", {"2.25"}, 1.5f, 2.25f},
        ReadCase{"FloatNotANumber", "InputField", {"x1"}, 1.5f, 0.0f},
        ReadCase{
            "StringAsTyped", "InputField", {" Zed "}, std::string("Player"), std::string(" Zed ")},
        ReadCase{"TextFieldOnABoolKeepsIt", "InputField", {"0"}, true, true},
        ReadCase{"VectorComponents",
                 "Vector",
                 {"1.5", "-2", "x"},
                 Vector3(9, 9, 9),
                 Vector3(1.5f, -2, 0)},
        ReadCase{"IntVectorTruncates",
                 "Vector",
                 {"2.9", "-2.9"},
                 Vector3Int(1, 1, 1),
                 Vector3Int(2, -2, 0)},
        ReadCase{"VectorFieldsBeyondTheTypeIgnored",
                 "Vector",
                 {"1", "2", "3"},
                 Vector2(0, 0),
                 Vector2(1, 2)},
        ReadCase{"VectorRowOnANumberKeepsIt", "Vector", {"3"}, 4, 4},
        ReadCase{"UnknownKindKeepsIt", "Label", {}, 4, 4}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsRows, ShowWritesTheValueAsTheWidgetTakesIt) {
    engine::Runtime runtime;
    auto text = [](GameObject* row) { return row->GetComponent<engine::InputField>()->text; };
    GameObject* field = Row("InputField", {"old"});
    SettingsRow::Show(field, 90);
    EXPECT_EQ(text(field), "90");
    SettingsRow::Show(field, 0.1f);
    EXPECT_EQ(text(field), "0.1");  // the shortest text that reads back as the same float
    SettingsRow::Show(field, 2.0f);
    EXPECT_EQ(text(field), "2");
    SettingsRow::Show(field, std::string("Player"));
    EXPECT_EQ(text(field), "Player");
    SettingsRow::Show(field, true);  // not a text field's type
    EXPECT_EQ(text(field), "Player");

    GameObject* toggle = Row("Toggle");
    SettingsRow::Show(toggle, true);
    EXPECT_TRUE(toggle->GetComponent<engine::Toggle>()->isOn);
    EXPECT_EQ(SettingsRow::Read(toggle, false), DataValue(true));

    GameObject* slider = Row("Slider");
    SettingsRow::Show(slider, 0.75f);
    EXPECT_EQ(SettingsRow::Read(slider, 0.0f), DataValue(0.75f));

    GameObject* dropdown = Row("Dropdown");
    SettingsRow::Show(dropdown, 2);
    EXPECT_EQ(dropdown->GetComponent<engine::Dropdown>()->value, 2);
    EXPECT_EQ(SettingsRow::Read(dropdown, 0), DataValue(2));

    GameObject* vector = Row("Vector", {"", "", ""});
    SettingsRow::Show(vector, Vector2(1.5f, -2));
    std::vector<std::string> shown;
    for (int i = 0; i < 3; ++i)
        shown.push_back(vector->transform()
                            ->GetChild(i)
                            ->gameObject()
                            ->GetComponent<engine::InputField>()
                            ->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"1.5", "-2", ""}));

    GameObject* picker = GameObject::Create("ColorPicker");
    picker->AddComponent<ColorPicker>();
    SettingsRow::Show(picker, Color(0, 0, 1, 0.5f));
    DataValue read = SettingsRow::Read(picker, Color());
    ASSERT_TRUE(std::holds_alternative<Color>(read));
    EXPECT_NEAR(std::get<Color>(read).b, 1, 1e-6f);
    EXPECT_NEAR(std::get<Color>(read).a, 0.5f, 1e-6f);
}

TEST(SettingsRows, ControllerVariablesAreFoundByTheKeysName) {
    GameController::Coin = 12;
    EXPECT_EQ(ControllerVariables::Get("Coin"), DataValue(12));
    EXPECT_TRUE(ControllerVariables::Set("Coin", 2.9f));  // converted toward zero
    EXPECT_EQ(GameController::Coin, 2);
    EXPECT_FALSE(ControllerVariables::Set("Coin", std::string("3")));
    EXPECT_EQ(GameController::Coin, 2);
    for (Data key : {Data::IsWin, Data::Best, Data::LevelIdx, Data::GameProgress})
        EXPECT_FALSE(ControllerVariables::Get(DataName(key))) << DataName(key);
}

// ---- the colour widget ----------------------------------------------------------------------

class ColorWidget : public uitest::UiTest {
protected:
    // A 600 x 600 widget in the middle of the screen: the square at (0, 100) 400 x 400, the hue
    // strip at (450, 100) 60 x 400, the alpha strip at (0, 0) 400 x 60, from its bottom-left.
    ColorWidget() {
        GameObject* canvas = MakeCanvas();
        GameObject* root = MakeElement("ColorPicker", canvas, {0, 0}, {600, 600});
        auto area = [&](const char* name, Vector2 pos, Vector2 size) {
            GameObject* a = MakeElement(name, root, pos, size);
            auto* rt = a->GetComponent<engine::RectTransform>();
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0, 0};
            a->AddComponent<engine::Image>();
            GameObject* knob = MakeElement("Knob", a, {0, 0}, {20, 20});
            knob->GetComponent<engine::RectTransform>()->anchorMin =
                knob->GetComponent<engine::RectTransform>()->anchorMax = {0, 0};
            return a;
        };
        area("SaturationValue", {0, 100}, {400, 400});
        area("Hue", {450, 100}, {60, 400});
        area("Alpha", {0, 0}, {400, 60});
        GameObject* result = MakeElement("Result", root, {250, 250}, {60, 60});
        result_ = MakeElement("Result", result, {0, 0}, {50, 50})->AddComponent<engine::Image>();
        picker = root->AddComponent<::ColorPicker>();
        Frame();
    }
    // Screen pixels of a point of the widget, from its bottom-left corner (240, 660).
    static Vector2 At(Vector2 local) { return Vector2(240, 660) + local; }
    void Drag(Vector2 from, Vector2 to) {
        Press(At(from));
        Move(At(to));
        Release(At(to));
    }
    Vector2 Knob(const char* area) {
        return picker->transform()
            ->Find(std::string(area) + "/Knob")
            ->gameObject()
            ->GetComponent<engine::RectTransform>()
            ->anchoredPosition;
    }
    static void ExpectColorNear(Color got, Color want) {
        EXPECT_NEAR(got.r, want.r, 1e-5f);
        EXPECT_NEAR(got.g, want.g, 1e-5f);
        EXPECT_NEAR(got.b, want.b, 1e-5f);
        EXPECT_NEAR(got.a, want.a, 1e-5f);
    }

    ::ColorPicker* picker = nullptr;
    engine::Image* result_ = nullptr;
};

TEST_F(ColorWidget, StartsOpaqueRedWithItsStripsAndKnobsInPlace) {
    ExpectColorNear(picker->Color(), {1, 0, 0, 1});
    ExpectColorNear(result_->color, {1, 0, 0, 1});
    EXPECT_EQ(Knob("SaturationValue"), Vector2(400, 400));
    EXPECT_EQ(Knob("Hue").y, 0);
    EXPECT_EQ(Knob("Alpha").x, 400);
    auto* hue = picker->transform()->Find("Hue")->gameObject()->GetComponent<engine::Image>();
    ASSERT_TRUE(hue->sprite && hue->sprite->texture);
    EXPECT_EQ(hue->sprite->texture->height(), 7);
    EXPECT_EQ(hue->sprite->texture->GetPixel(0, 0), Color(1, 0, 0, 1));
    EXPECT_EQ(hue->sprite->texture->GetPixel(0, 3), Color(0, 1, 1, 1));
    EXPECT_EQ(hue->sprite->texture->GetPixel(0, 6), Color(1, 0, 0, 1));
    EXPECT_EQ(hue->sprite->textureRect, engine::Rect(0, 0.5f, 1, 6));
}

TEST_F(ColorWidget, TheSquareDraggedToItsTopRightCornerGivesOpaquePureRed) {
    picker->SetColor({0.5f, 0.5f, 0.5f, 1});  // hue 0, no saturation, half value
    ExpectColorNear(picker->Color(), {0.5f, 0.5f, 0.5f, 1});
    Drag({200, 300}, {900, 900});  // released far past the corner: held at it
    ExpectColorNear(picker->Color(), {1, 0, 0, 1});
    ExpectColorNear(result_->color, {1, 0, 0, 1});
    EXPECT_EQ(Knob("SaturationValue"), Vector2(400, 400));
}

TEST_F(ColorWidget, TheHueAndAlphaStripsSetTheirPart) {
    Drag({480, 300}, {480, 300});  // half way up the hue strip: cyan
    ExpectColorNear(picker->Color(), {0, 1, 1, 1});
    EXPECT_EQ(Knob("Hue").y, 200);
    auto* square =
        picker->transform()->Find("SaturationValue")->gameObject()->GetComponent<engine::Image>();
    EXPECT_EQ(square->sprite->texture->GetPixel(1, 1),
              Color(0, 1, 1, 1));  // the pure hue, top right
    EXPECT_EQ(square->sprite->texture->GetPixel(0, 0), Color(0, 0, 0, 1));

    Drag({100, 30}, {100, 30});  // a quarter along the alpha strip
    ExpectColorNear(picker->Color(), {0, 1, 1, 0.25f});
    EXPECT_EQ(Knob("Alpha").x, 100);

    // Released: a move without a press changes nothing.
    Move(At({300, 300}));
    ExpectColorNear(picker->Color(), {0, 1, 1, 0.25f});
}

TEST_F(ColorWidget, APressOutsideTheAreasStartsNoDrag) {
    Drag({560, 560}, {200, 300});
    ExpectColorNear(picker->Color(), {1, 0, 0, 1});
}

TEST_F(ColorWidget, AColourSetIsTheColourRead) {
    for (Color c : {Color(0.2f, 0.4f, 0.6f, 0.5f), Color(1, 0.5f, 0, 1),
                    Color(0.3f, 0.3f, 0.3f, 0.2f), Color(0.9f, 0.1f, 0.5f, 1), Color(0, 0, 0, 1)}) {
        picker->SetColor(c);
        ExpectColorNear(picker->Color(), c);
    }
}

TEST(ColorPickerHsv, SextantsOfTheHue) {
    struct Case {
        Color c;
        float h, s, v;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, 0, 1, 1},
        {{1, 1, 0, 1}, 1, 1, 1},
        {{0, 1, 0, 1}, 2, 1, 1},
        {{0, 0, 1, 1}, 4, 1, 1},
        {{1, 0, 1, 1}, 5, 1, 1},
        {{1, 0, 0.5f, 1}, 5.5f, 1, 1},
        {{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
        {{0, 0, 0, 1}, 0, 0, 0},
        {{0.4f, 0.2f, 0.2f, 1}, 0, 0.5f, 0.4f},
    };
    for (const Case& c : cases) {
        ColorPicker::Hsv hsv = ColorPicker::ToHsv(c.c);
        EXPECT_NEAR(hsv.h, c.h, 1e-5f) << c.c.r << " " << c.c.g << " " << c.c.b;
        EXPECT_NEAR(hsv.s, c.s, 1e-5f);
        EXPECT_NEAR(hsv.v, c.v, 1e-5f);
    }
}

// ---- the shipped panel, played --------------------------------------------------------------

class ShippedPanel : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        game = std::make_unique<gametest::Game>(dir_.path());
        ASSERT_TRUE(game->Load());
        game->Frames(2);
        ASSERT_TRUE(GameController::State == GameState::Starting);
    }
    void TearDown() override {
        game.reset();
        engine::Time::setTimeScale(1);
        QuietLog::TearDown();
    }
    GameObject* Find(const std::string& path) {
        return engine::Runtime::Current().activeScene().FindByPath(path);
    }
    // A tap in the middle of an on-screen element.
    void TapOn(const std::string& path) {
        GameObject* go = Find(path);
        ASSERT_NE(go, nullptr) << path;
        engine::Rect r = go->GetComponent<engine::RectTransform>()->screenRect();
        ASSERT_GT(r.width, 0) << path << " is not on screen";
        game->input().Enqueue(engine::InputEvent::Down(r.center()));
        game->input().Enqueue(engine::InputEvent::Up(r.center()));
        game->Frames(
            3);  // down, up (the click), and the frame a screen routine's zero wait ends in
    }
    void Key(engine::KeyCode k) {
        game->input().Enqueue(engine::InputEvent::KeyPress(k));
        game->input().Enqueue(engine::InputEvent::KeyRelease(k));
        game->Frames(2);
    }
    bool PanelShown() {
        return A::GS()->panelSettings && A::GS()->panelSettings->activeInHierarchy();
    }
    std::string FieldText(const char* key) {
        GameObject* f =
            Find(std::string("GameSettings/PanelSettings/Card/Rows/") + key + "/InputField");
        return f ? f->GetComponent<engine::InputField>()->text : "(none)";
    }
    static constexpr const char* kRows = "GameSettings/PanelSettings/Card/Rows/";
    static constexpr const char* kButtons = "GameSettings/PanelSettings/Card/Buttons/";

    gametest::TempDir dir_;
    std::unique_ptr<gametest::Game> game;
};

TEST_F(ShippedPanel, ListsEveryKeyWithAControllerVariableOnceInAWidgetThatFitsIt) {
    std::vector<std::string> listed;
    for (const SavedDataRow& row : A::GS()->datas) {
        const std::string name(DataName(row.key));
        listed.push_back(name);
        ASSERT_TRUE(row.go) << name;
        std::optional<DataValue> v = ControllerVariables::Get(name);
        ASSERT_TRUE(v) << name << " has no controller variable";
        SettingsRowKind kind = SettingsRow::KindOf(row.go.get());
        if (std::holds_alternative<bool>(*v))
            EXPECT_EQ(kind, SettingsRowKind::Toggle) << name;
        else
            EXPECT_EQ(kind, SettingsRowKind::InputField) << name;
    }
    std::vector<std::string> want;
    for (int i = 0; i < 19; ++i)
        if (ControllerVariables::Get(DataName(Data(i))))
            want.push_back(std::string(DataName(Data(i))));
    std::sort(listed.begin(), listed.end());
    std::sort(want.begin(), want.end());
    EXPECT_EQ(listed, want);
    EXPECT_EQ(A::GS()->panelSettings.get(), A::GS()->transform()->GetChild(0)->gameObject());
    EXPECT_FALSE(PanelShown());
}

TEST_F(ShippedPanel, OpenedDuringAPlayTheGameStandsStillUntilDone) {
    game->Tap();  // the start screen is the play button
    ASSERT_TRUE(GameController::State == GameState::Playing);
    Key(engine::KeyCode::F1);
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(GameController::State == GameState::Settings);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_EQ(FieldText("Coin"), "90");
    EXPECT_EQ(FieldText("PlayerName"), "Player");
    EXPECT_TRUE(
        Find(std::string(kRows) + "IsVibration/Toggle")->GetComponent<engine::Toggle>()->isOn);

    TapOn(std::string(kButtons) + "Done");
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(GameController::State == GameState::Playing);
    EXPECT_EQ(engine::Time::timeScale(), 1);

    Key(engine::KeyCode::F1);  // and the developer key closes it as it opened it
    Key(engine::KeyCode::F1);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(GameController::State == GameState::Playing);
}

TEST_F(ShippedPanel, TheStartScreensButtonOpensItAndItClosesBackToTheStartScreen) {
    TapOn("Canvas/Menu/Settings");
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(GameController::State == GameState::Settings);
    TapOn(std::string(kButtons) + "Done");
    EXPECT_TRUE(GameController::State == GameState::Starting);  // the tap did not start a play
    EXPECT_FALSE(PanelShown());
}

// Opened over a paused game, closing it must leave the game paused: the time scale it opened
// over comes back, not 1.
TEST_F(ShippedPanel, OverAPausedGameItClosesBackToThePause) {
    game->Tap();
    TapOn("Canvas/HUD/PauseButton");
    ASSERT_TRUE(GameController::State == GameState::Pause);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    Key(engine::KeyCode::F1);
    EXPECT_TRUE(GameController::State == GameState::Settings);
    Key(engine::KeyCode::F1);
    EXPECT_TRUE(GameController::State == GameState::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0);
}

// The pause card's settings button opens the panel without carrying the play on: closing it
// comes back to the pause card.
TEST_F(ShippedPanel, ThePauseCardsButtonOpensItAndItClosesBackToThePauseCard) {
    game->Tap();
    TapOn("Canvas/HUD/PauseButton");
    ASSERT_TRUE(GameController::State == GameState::Pause);
    TapOn("Canvas/Pause/Card/Settings");
    EXPECT_TRUE(PanelShown());
    EXPECT_TRUE(GameController::State == GameState::Settings);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    TapOn(std::string(kButtons) + "Done");
    EXPECT_TRUE(GameController::State == GameState::Pause);
    EXPECT_EQ(engine::Time::timeScale(), 0);
    EXPECT_TRUE(Find("Canvas/Pause")->activeSelf());
    TapOn("Canvas/Pause/Card/Resume");  // and RESUME carries on as before
    EXPECT_TRUE(GameController::State == GameState::Playing);
    EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ShippedPanel, LettersTypedIntoTheCoinsAndSavedStoreNoCoins) {
    Key(engine::KeyCode::F1);
    TapOn(std::string(kRows) + "Coin/InputField");
    Key(engine::KeyCode::End);
    Key(engine::KeyCode::Backspace);
    Key(engine::KeyCode::Backspace);
    game->input().Enqueue(engine::InputEvent::Typed("abc"));
    game->Frames(1);
    ASSERT_EQ(FieldText("Coin"), "abc");
    TapOn(std::string(kRows) + "Level/InputField");  // a second field edited in the same save
    Key(engine::KeyCode::End);
    game->input().Enqueue(engine::InputEvent::Typed("4"));
    game->Frames(1);
    TapOn(std::string(kButtons) + "Save");
    EXPECT_EQ(I(Data::Coin), 0);
    EXPECT_EQ(GameController::Coin, 0);
    EXPECT_EQ(I(Data::Level), 14);
    EXPECT_EQ(engine::Store::Main().GetString("PlayerName", "none"), "Player");  // every row stored
    EXPECT_TRUE(GameController::State == GameState::Settings);  // saving leaves it open
}

TEST_F(ShippedPanel, ClearWipesTheSaveAndTheNextStartReportsTheFirstRunAgain) {
    auto zeroPairs = [&] {
        std::vector<std::string> events = game->Events();
        return std::count(events.begin(), events.end(), "start level_00000") +
               std::count(events.begin(), events.end(), "complete level_00000");
    };
    ASSERT_EQ(zeroPairs(), 2);
    ExtensionData::Set(Data::Coin, 500);
    ExtensionData::Set(Data::AxeLevel, 3);
    GameController::Coin = 500;
    Key(engine::KeyCode::F1);
    TapOn(std::string(kButtons) + "Clear");
    EXPECT_TRUE(engine::Store::Main().Entries().empty());
    EXPECT_EQ(FieldText("Coin"), "90");  // shown with the defaults
    EXPECT_EQ(FieldText("AxeLevel"), "0");
    EXPECT_EQ(GameController::Coin, 90);

    TapOn(std::string(kButtons) + "Done");
    A::Replay(0);
    game->Frames(3);
    EXPECT_EQ(zeroPairs(), 4);
    EXPECT_EQ(engine::Store::Main().GetInt("LevelZero", 0), 1);
}

}  // namespace
