// UI objects built from content files: fields, sprites, layout, clicks on the loaded widgets,
// copies of a UI prefab, and the errors bad values give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiTypes.h"

namespace uitest {
namespace {

// Adds content loading to the headless world of UiTest. The base constructor runs first, so the
// runtime and its subsystems exist by the time the scene loader is installed on it.
class UiTypesTest : public UiTest {
protected:
    UiTypesTest() {
        RegisterCoreTypes();
        RegisterUiTypes();
        // The macro has to be a string literal, since it is joined to the path by writing the two
        // side by side.
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/tests/engine/ui/fixtures");
        Assets::InstallSceneLoader(runtime);
    }
    // The content root is set through a static call and outlives the fixture, so it is put back
    // for later tests in the same process.
    ~UiTypesTest() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }

    // A missing path is recorded as a failure but does not end the test, and null is still
    // returned to the caller.
    GameObject* Find(std::string_view path) {
        GameObject* go = runtime.activeScene().FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go;
    }
    // The object is checked before its component is asked for, so a wrong path gives readable
    // failures here rather than a null access. The result can still be null.
    template <class T>
    T* Get(std::string_view path) {
        GameObject* go = Find(path);
        T* c = go ? go->GetComponent<T>() : nullptr;
        EXPECT_NE(c, nullptr) << path;
        return c;
    }
    // Returns a bool because gtest's ASSERT macros work only in functions returning void; the
    // tests wrap the call in ASSERT_TRUE instead. The frame lets layout run before rectangles are
    // read.
    bool LoadFixture() {
        if (!runtime.LoadSceneNow("UiFixture")) return false;
        Frame();
        return true;
    }
};

TEST_F(UiTypesTest, TheFixtureSceneLoadsEveryWidgetWithItsFields) {
    ASSERT_TRUE(LoadFixture());

    auto* canvas = Get<Canvas>("Canvas");
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingOrder, 2);
    EXPECT_EQ(canvas->uiScaleMode, ScaleMode::ScaleWithScreenSize);

    // A sprite file naming a registered sprite shares it; one of its own is built from the file.
    auto* panel = Get<Image>("Canvas/Panel");
    EXPECT_EQ(panel->sprite, Sprite::Find("Rounded"));
    EXPECT_FALSE(panel->raycastTarget);
    EXPECT_FLOAT_EQ(panel->color.a, 0.4f);
    auto* face = Get<Image>("Canvas/Panel/Button");
    ASSERT_NE(face->sprite, nullptr);
    EXPECT_EQ(face->sprite->name, "Pill");
    EXPECT_EQ(face->sprite->shape, SpriteShape::RoundedRectangle);
    EXPECT_EQ(face->sprite->cornerRadius, 60);
    EXPECT_NEAR(face->sprite->color.b, 0xDD / 255.0f, 1e-4f);
    EXPECT_EQ(Sprite::Find("Pill"), nullptr) << "a content sprite is not put into the code's names";

    auto* button = Get<Button>("Canvas/Panel/Button");
    EXPECT_EQ(button->targetGraphic.get(), face);
    EXPECT_NEAR(button->colors.pressedColor.r, 0x80 / 255.0f, 1e-4f);
    EXPECT_EQ(button->colors.fadeDuration, 0);
    EXPECT_EQ(button->colors.normalColor, ColorBlock{}.normalColor)
        << "a record given in part keeps the rest";

    auto* label = Get<Text>("Canvas/Panel/Button/Label");
    EXPECT_EQ(label->text, "Press");
    EXPECT_EQ(label->fontSize, 48);
    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    auto* shadow = Get<Shadow>("Canvas/Panel/Button/Label");
    EXPECT_EQ(shadow->effectDistance, Vector2(2, -3));
    EXPECT_FALSE(shadow->useGraphicAlpha);

    auto* fill = Get<Image>("Canvas/Panel/Fill");
    EXPECT_EQ(fill->type, ImageType::Filled);
    EXPECT_EQ(fill->fillMethod, FillMethod::Horizontal);
    EXPECT_EQ(fill->fillAmount, 0.25f);
    EXPECT_FALSE(fill->fillClockwise);

    auto* name = Get<InputField>("Canvas/Panel/Name");
    EXPECT_EQ(name->text, "Ada");
    EXPECT_EQ(name->placeholder, "Your name");
    EXPECT_EQ(name->characterLimit, 5);
    EXPECT_EQ(name->alignment, TextAnchor::MiddleCenter);

    // Values kept in a range are read after the range.
    EXPECT_EQ(Get<Slider>("Canvas/Panel/Volume")->value, 15);
    auto* toggle = Get<Toggle>("Canvas/Panel/Sound");
    EXPECT_TRUE(toggle->isOn);
    EXPECT_FALSE(toggle->interactable);
    auto* size = Get<Dropdown>("Canvas/Panel/Size");
    EXPECT_EQ(size->value, 2);
    EXPECT_EQ(size->captionText.get(), Get<Text>("Canvas/Panel/Size/Caption"));
    EXPECT_EQ(size->captionText->text, "Large");
}

TEST_F(UiTypesTest, TheLoadedTreeIsLaidOutForTheScreen) {
    ASSERT_TRUE(LoadFixture());
    auto* panel = Get<RectTransform>("Canvas/Panel");
    auto* button = Get<RectTransform>("Canvas/Panel/Button");
    auto* label = Get<RectTransform>("Canvas/Panel/Button/Label");
    // The panel is inset 40 on every side of the 1080x1920 screen: 1080 - 80 = 1000 wide and 1920
    // - 80 = 1840 high.
    ExpectRectNear(panel->screenRect(), {40, 40, 1000, 1840});
    ExpectRectNear(button->screenRect(), {340, 1100, 400, 120});
    ExpectRectNear(label->screenRect(), button->screenRect());

    // The filled image keeps the left quarter of its bar.
    std::vector<Vector2> poly = Get<Image>("Canvas/Panel/Fill")->DrawnPolygon();
    // An assert, not an expectation, because poly[0] is read next and an empty polygon has no
    // first point.
    ASSERT_GE(poly.size(), 3u);
    float lo = poly[0].x, hi = poly[0].x;
    for (Vector2 p : poly) lo = std::min(lo, p.x), hi = std::max(hi, p.x);
    // Points are relative to the element, with 0 at the bar's middle. A fill of 0.25 that spans
    // -400 to -200 is 200 units of an 800-unit bar.
    EXPECT_NEAR(lo, -400, 1e-3f);
    EXPECT_NEAR(hi, -200, 1e-3f);

    // The phone's half-size screen scales the reference down by one half.
    Screen::Set(540, 960);
    // Rectangles follow the new screen size after a frame has run. Each number then halves: the
    // button's 340 becomes 170 and its width of 400 becomes 200.
    Frame();
    ExpectRectNear(panel->screenRect(), {20, 20, 500, 920});
    ExpectRectNear(button->screenRect(), {170, 550, 200, 60});
}

TEST_F(UiTypesTest, AScriptedPressAndReleaseClicksTheLoadedButton) {
    ASSERT_TRUE(LoadFixture());
    auto* button = Get<Button>("Canvas/Panel/Button");
    auto* face = Get<Image>("Canvas/Panel/Button");
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });

    // The label lies over the button and does not take the pointer: the button gets it.
    Vector2 center(540, 1160);
    // The button's rectangle is {340, 1100, 400, 120}, so its centre is 340 + 200 = 540 across and
    // 1100 + 60 = 1160 up.
    EXPECT_EQ(ui->RaycastAt(center).handler, button);
    Press(center);
    Frame();
    // The fixture's fadeDuration is 0, so the tint is compared exactly, with no fade to wait for.
    EXPECT_EQ(face->tint(), button->colors.pressedColor) << "the content's pressed colour, at once";
    EXPECT_EQ(clicks, 0);
    Release(center);
    EXPECT_EQ(clicks, 1);

    // Down on the button and up off it is no click.
    Press(center);
    // y = 300 is far below the button, which covers 1100 to 1220.
    Release({540, 300});
    EXPECT_EQ(clicks, 1);

    // The panel behind is no raycast target; the non-interactable toggle takes no clicks.
    EXPECT_EQ(ui->RaycastAt({100, 1800}).element, nullptr);
    auto* toggle = Get<Toggle>("Canvas/Panel/Sound");
    Tap({240, 310});
    EXPECT_TRUE(toggle->isOn);
}

TEST_F(UiTypesTest, TheLoadedInputFieldKeepsItsCharacterLimit) {
    ASSERT_TRUE(LoadFixture());
    auto* name = Get<InputField>("Canvas/Panel/Name");
    std::vector<std::string> ended;
    name->onEndEdit.AddListener([&](std::string t) { ended.push_back(t); });
    Tap({540, 660});
    EXPECT_TRUE(name->isFocused());
    Key(KeyCode::End);
    // The field starts as "Ada" with a limit of 5, leaving room for two characters: "lo" is kept
    // and the rest dropped. The End key before it puts the caret after the existing text, so
    // typing appends.
    Type("lovelace");
    EXPECT_EQ(name->text, "Adalo");
    Key(KeyCode::Return);
    // Comparing the whole list also proves that Return ended the edit exactly once.
    EXPECT_EQ(ended, std::vector<std::string>{"Adalo"});
}

TEST_F(UiTypesTest, ACopiedUiPrefabPointsAtItsOwnParts) {
    GameObject* canvas = MakeCanvas();
    GameObject* card = Assets::Load<GameObject>("UI/Card");
    ASSERT_NE(card, nullptr);
    GameObject* a = Instantiate(*card, canvas->transform());
    GameObject* b = Instantiate(*card, canvas->transform());
    b->GetComponent<RectTransform>()->anchoredPosition = {0, -300};
    Frame();
    for (GameObject* copy : {a, b}) {
        auto* face = copy->transform()->Find("Face")->gameObject()->GetComponent<Image>();
        EXPECT_EQ(copy->GetComponent<Button>()->targetGraphic.get(), face);
        EXPECT_EQ(face->sprite->name, "Pill");
    }
    ExpectRectNear(
        b->transform()->Find("Face")->gameObject()->GetComponent<RectTransform>()->screenRect(),
        {390, 610, 300, 100});
}

TEST_F(UiTypesTest, TheDeveloperPanelSeesUiFieldsByName) {
    ASSERT_TRUE(LoadFixture());
    auto* label = Get<Text>("Canvas/Panel/Button/Label");
    EXPECT_EQ(TypeRegistry::GetFieldText(*label, "alignment"),
              std::optional<std::string>("MiddleCenter"));
    EXPECT_TRUE(TypeRegistry::SetFieldText(*label, "alignment", "UpperLeft"));
    EXPECT_EQ(label->alignment, TextAnchor::UpperLeft);
    EXPECT_TRUE(TypeRegistry::SetFieldText(*label, "color", "#FF0000"));  // a base-type field
    EXPECT_EQ(label->color, Color(1, 0, 0, 1));
    auto* face = Get<Image>("Canvas/Panel/Button");
    EXPECT_EQ(TypeRegistry::GetFieldJson(*face, "sprite"),
              std::optional(nlohmann::json::object({{"asset", "UI/Pill"}})));
}

// The scene name is also used as the test's name suffix, so it must be unique and hold only
// letters, digits or underscores, as gtest requires.
struct BadCase {
    const char* scene;
    std::vector<const char*> mentions;  // each must appear in the one error
};

// Failures name the case, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.scene; }

class UiTypesErrorTest : public UiTypesTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(UiTypesErrorTest, ABadValueGivesOneErrorNamingFileObjectAndField) {
    const BadCase& c = GetParam();
    std::vector<std::string> errors;
    Log::SetEcho(false);
    int h = Log::AddListener([&](const LogMessage& m) {
        if (m.type != LogType::Log) errors.push_back(m.text);
    });
    bool loaded = runtime.LoadSceneNow(c.scene);
    Log::RemoveListener(h);
    Log::SetEcho(true);

    EXPECT_FALSE(loaded);
    std::string all;
    for (const std::string& e : errors) all += e + "\n";
    ASSERT_EQ(errors.size(), 1u) << all;
    for (const char* m : c.mentions)
        EXPECT_NE(errors[0].find(m), std::string::npos) << m << " in: " << errors[0];
    EXPECT_TRUE(runtime.activeScene().objects().empty()) << "nothing is half-loaded";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, UiTypesErrorTest,
    ::testing::Values(BadCase{"BadAnchor",
                              {"scenes/BadAnchor.json", "object 'Canvas/Label'", "component Text",
                               "field 'alignment'", "Centre"}},
                      BadCase{"BadMode",
                              {"scenes/BadMode.json", "object 'Canvas'", "field 'renderMode'",
                               "Overlay"}},
                      BadCase{"BadColors",
                              {"scenes/BadColors.json", "object 'Canvas/Ok'",
                               "field 'colors.pressedColour'", "ColorBlock"}},
                      // The broken sprite file is named, and who needed it.
                      BadCase{"BadSprite",
                              {"resources/UI/Star.json", "field 'name'", "'Star'",
                               "scenes/BadSprite.json", "object 'Canvas/Icon'"}}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace uitest
