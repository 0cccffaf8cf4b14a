// The in-game widgets: floating money texts that merge, the level bar in both modes, blinking
// text, the inventory-full warning and the items-needed counter (driven by raising the hub's
// events), the tutorial hand's path, and the palette and group fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/presentation/BlinkText.h"
#include "game/presentation/FadeText.h"
#include "game/presentation/FlexibleUIType.h"
#include "game/presentation/LevelBar.h"
#include "game/presentation/LoadingScreen.h"
#include "game/presentation/MainCanvas.h"
#include "game/presentation/Stage.h"
#include "game/presentation/TutorialHand.h"
#include "game/presentation/UIChange.h"
#include "game/presentation/UIController.h"
#include "game/world/IslandData.h"
#include "toolkit/M.h"
#include "toolkit/V3.h"

using engine::GameObject;
using gametest::Child;
using gametest::Game;
using gametest::MainScene;
using gametest::TempDir;

namespace {

// A game scene with the recording screens; the widgets are added by each test.
class UiWidgetsTest : public gametest::QuietLog {
protected:
    void SetUp() override {
        gametest::QuietLog::SetUp();
        // The game takes the temporary directory's path and the scene's address, and a failed load
        // ends SetUp with a fatal failure, so gtest skips the test body.
        game_ = std::make_unique<Game>(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
    }
    Game& game() { return *game_; }
    EventManager& hub() { return *Singleton<EventManager>::Instance(); }
    GameObject* Make(const char* name) { return GameObject::Create(name); }

private:
    TempDir dir_;
    MainScene scene_;
    // Declared after dir_ and scene_, which it was given, so it is destroyed before them.
    std::unique_ptr<Game> game_;
};

// ---- floating money text ----

TEST(FadeTextWords, SignDollarAndMagnitude) {
    EXPECT_EQ(FadeText::AmountText(120), "+$120");
    EXPECT_EQ(FadeText::AmountText(-30), "-$30");
    // Zero counts as not positive and takes the minus sign.
    EXPECT_EQ(FadeText::AmountText(0), "-$0");
    // The smallest int is spelled as a subtraction because 2147483648 does not fit an int. Its
    // magnitude doesn't either, so negating the amount as an int would overflow.
    EXPECT_EQ(FadeText::AmountText(-2147483647 - 1), "-$2147483648");
}

// The curve is 3t² - 2t³: at 0.25 it gives 0.1875 - 0.03125 = 0.15625. The input has to be capped
// at 1 first, because at 1.4 the bare formula would fall back to about 0.39.
TEST(FadeTextWords, OpacityEasesInAndOutAndHoldsAboveOne) {
    EXPECT_FLOAT_EQ(FadeText::Opacity(0), 0);
    EXPECT_FLOAT_EQ(FadeText::Opacity(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(FadeText::Opacity(0.25f), 3 * 0.0625f - 2 * 0.015625f);
    EXPECT_FLOAT_EQ(FadeText::Opacity(1.4f), 1);
}

TEST_F(UiWidgetsTest, ASaleThenAPurchaseMergeIntoOneTextOfTheDifference) {
    // The balance belongs to the loaded game, so the test compares against the value found here:
    // +10 and -25 must leave it 15 lower.
    int coins = I(Data::Coin);
    hub().OnPlayerBuySell.Invoke(10, {0, 0, 0});
    game().Frames(6);
    auto texts = A::FOsOT<FadeText>();
    ASSERT_EQ(texts.size(), 1u);
    // A Ref rather than a raw pointer, because texts are destroyed as they merge or fade, and the
    // test must still be able to ask about this one.
    engine::Ref<FadeText> first = texts[0];
    EXPECT_EQ(first->text->text, "+$10");
    EXPECT_GT(first->tf()->position().y, 0.1f);  // rising
    float lifeBefore = first->lifeTime;

    hub().OnPlayerBuySell.Invoke(-25, {2, 0, 0});
    game().Frames(1);  // the second text's first frame: it finds the first rising
    // The second text lengthens the first one's life by 0.05 s as soon as it finds it, while the
    // frame itself uses up 1/60 s, so the net gain is about 0.033 s.
    EXPECT_NEAR(first->lifeTime, lifeBefore + 0.05f - 1.0f / 60, 1e-4f);
    // Time for the second text to reach the first and hand over its amount. The older text
    // survives with 10 - 25 = -15, its sign and wording are rewritten, and its scale has grown to
    // 1.01.
    game().Frames(40);
    texts = A::FOsOT<FadeText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], first.get());
    EXPECT_EQ(first->amount, -15);
    EXPECT_EQ(first->text->text, "-$15");
    EXPECT_NEAR(first->tf()->localScale().x, 1.01f, 1e-5f);
    EXPECT_EQ(I(Data::Coin), coins - 15);
}

// Both texts are created before either has had a frame, so this covers the case where the second
// finds a first that has not begun to rise. 5 + 7 must end as one "+$12".
TEST_F(UiWidgetsTest, TwoTextsInOneFrameMergeIntoTheFirstAndTheFadeEndsTheShare) {
    hub().OnPlayerBuySell.Invoke(5, {0, 0, 0});
    hub().OnPlayerBuySell.Invoke(7, {0, 0, 1});
    game().Frames(60);  // the first rises faster than the second flies at first
    auto texts = A::FOsOT<FadeText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text->text, "+$12");
    engine::Ref<FadeText> merged = texts[0];
    game().Frames(120);  // the life (1.2 s + 0.05) runs out
    // sumText is the static link through which a new text finds one to merge into. It must be
    // empty once the fade is over, or a later sale would be added to a text nobody can see.
    EXPECT_FALSE(FadeText::sumText);
    // The object may or may not have been removed by now, so its colours are read only while the
    // Ref still holds.
    if (merged) {
        EXPECT_LT(merged->text->color.a, 0.05f);
        EXPECT_LT(merged->shadow->effectColor.a, 0.05f);
    }
    game().Frames(90);  // then the template's removal
    EXPECT_TRUE(A::FOsOT<FadeText>().empty());
    hub().OnPlayerBuySell.Invoke(3, {0, 0, 0});
    game().Frames(2);
    ASSERT_EQ(A::FOsOT<FadeText>().size(), 1u);
    EXPECT_EQ(FadeText::sumText.get(), A::FOsOT<FadeText>()[0]);  // a new one rises of its own
}

// ---- level bar ----

struct StageBar {
    // Plain pointers to components on children of the holder object; the struct owns none of them.
    LevelBar* bar;
    Stage* stagePf;
    Stage* levelPf;
};

// The two templates are made beside the bar, not under it, so Markers() never counts them among
// the markers the bar creates.
StageBar MakeStageBar(GameObject& holder) {
    GameObject* bar = Child(holder, "Bar");
    auto* lb = bar->AddComponent<LevelBar>();
    lb->isStage = true;
    GameObject* pf = Child(holder, "StagePf");
    auto* sp = pf->AddComponent<Stage>();
    GameObject* lpf = Child(holder, "LevelPf");
    auto* lp = lpf->AddComponent<Stage>();
    // The level template needs a text for its number, which the bar writes on both end markers;
    // the stage template has none.
    lp->levelTxt = Child(*lpf, "Number")->AddComponent<engine::Text>();
    lb->stgPf = sp;
    lb->stgLvlPf = lp;
    return {lb, sp, lp};
}

// The markers under the bar that are still shown, in creation order: level ends first.
std::vector<Stage*> Markers(LevelBar* bar) {
    std::vector<Stage*> out;
    for (engine::Transform* c : bar->tf()->children())
        if (auto* s = c->gameObject()->GetComponent<Stage>(); s && c->gameObject()->activeSelf())
            out.push_back(s);
    return out;
}

TEST_F(UiWidgetsTest, StageModeMarksStagesDoneSelectedAndNotReached) {
    StageBar sb = MakeStageBar(*Make("Holder"));
    using S = StageState;
    struct Case {
        float progress;
        std::vector<S> stages;
        S next;
    } cases[] = {
        {0.5f, {S::Done, S::Done, S::Selected, S::None, S::None}, S::None},
        {1.0f, {S::Done, S::Done, S::Done, S::Done, S::Done}, S::Done},
        {0.0f, {S::Selected, S::None, S::None, S::None, S::None}, S::None},
    };
    for (const Case& c : cases) {
        sb.bar->Data(4, c.progress, 0, "", 5);
        game().Frames(1);  // the markers of the call before go at the end of the frame
        std::vector<Stage*> m = Markers(sb.bar);
        ASSERT_EQ(m.size(), 7u) << c.progress;
        EXPECT_EQ(m[0]->state, S::Done);  // the current level's end
        EXPECT_EQ(m[0]->levelTxt->text, "4");
        EXPECT_EQ(m[1]->state, c.next) << c.progress;
        EXPECT_EQ(m[1]->levelTxt->text, "5");
        for (size_t i = 0; i < 5; ++i)
            EXPECT_EQ(m[2 + i]->state, c.stages[i]) << c.progress << " stage " << i;
        // Centred: 80 apart from -160 to 160, the ends 95 beyond.
        EXPECT_FLOAT_EQ(m[0]->tf()->localPosition().x, -160 - 95);
        EXPECT_FLOAT_EQ(m[1]->tf()->localPosition().x, 160 + 95);
        for (size_t i = 0; i < 5; ++i)
            EXPECT_FLOAT_EQ(m[2 + i]->tf()->localPosition().x, -160 + 80 * float(i));
    }
}

TEST_F(UiWidgetsTest, StageModeWithOneStageCentresItBetweenTheEnds) {
    StageBar sb = MakeStageBar(*Make("Holder"));
    // This is the first call on a new bar, so there are no old markers to wait for and the result
    // can be read without running a frame.
    sb.bar->Data(1, 0, 0, "", 1);
    std::vector<Stage*> m = Markers(sb.bar);
    ASSERT_EQ(m.size(), 3u);
    EXPECT_FLOAT_EQ(m[0]->tf()->localPosition().x, -95);
    EXPECT_FLOAT_EQ(m[1]->tf()->localPosition().x, 95);
    // With one stage the row has no width: the stage sits at 0 and each end keeps its distance of
    // 95.
    EXPECT_FLOAT_EQ(m[2]->tf()->localPosition().x, 0);
}

TEST_F(UiWidgetsTest, FillModeWritesNumbersFillsPointersAndTintsTheNextBadgeFromPoint999) {
    GameObject* root = Make("Bar");
    auto* lb = root->AddComponent<LevelBar>();
    auto img = [&](const char* name) { return Child(*root, name)->AddComponent<engine::Image>(); };
    auto txt = [&](const char* name) { return Child(*root, name)->AddComponent<engine::Text>(); };
    lb->bgImg = img("Bg");
    // The pointer's position comes from this width: a fill of 0.25 lies at (0.25 - 0.5) * 400 =
    // -100 from the centre.
    lb->bgImg->rectTransform()->sizeDelta = {400, 40};
    lb->scrImg = img("Score");
    lb->scrImg->color = Color(0.1f, 0.6f, 0.9f, 1);
    lb->bstImg = img("Best");
    lb->scrPtrImg = img("ScorePtr");
    // A height other than 0 shows that moving the pointer along the bar keeps its y.
    lb->scrPtrImg->rectTransform()->anchoredPosition = {0, 30};
    lb->nxtLvlImg = img("Next");
    lb->curLvlTxt = txt("Cur");
    lb->nxtLvlTxt = txt("Nxt");
    lb->lvlTxt = txt("Caption");
    lb->dataTxt = txt("Data");

    lb->Data(3, 0.25f, 0.5f, "12 / 40", 1);
    EXPECT_EQ(lb->curLvlTxt->text, "3");
    EXPECT_EQ(lb->nxtLvlTxt->text, "4");
    EXPECT_EQ(lb->lvlTxt->text, "LEVEL 3");
    EXPECT_EQ(lb->dataTxt->text, "12 / 40");
    EXPECT_FLOAT_EQ(lb->scrImg->fillAmount, 0.25f);
    EXPECT_FLOAT_EQ(lb->bstImg->fillAmount, 0.5f);
    EXPECT_FLOAT_EQ(lb->scrPtrImg->rectTransform()->anchoredPosition.x, -100);
    EXPECT_FLOAT_EQ(lb->scrPtrImg->rectTransform()->anchoredPosition.y, 30);
    EXPECT_EQ(lb->nxtLvlImg->color, Color::white());

    // Just under the threshold the badge stays white; from 0.999 on it takes the score image's
    // colour, so a nearly full bar already counts as full.
    lb->Data(3, 0.998f, 0.5f, "", 1);
    EXPECT_EQ(lb->nxtLvlImg->color, Color::white());
    lb->Data(3, 0.999f, 0.5f, "", 1);
    EXPECT_EQ(lb->nxtLvlImg->color, lb->scrImg->color);

    // An inactive element is left as it is.
    lb->curLvlTxt->gameObject()->SetActive(false);
    lb->Data(8, 0, 0, "", 1);
    // The text still holds the 3 of the earlier call, while the active next-level text moves on to
    // 8 + 1 = 9.
    EXPECT_EQ(lb->curLvlTxt->text, "3");
    EXPECT_EQ(lb->nxtLvlTxt->text, "9");
}

// ---- blinking text ----

TEST_F(UiWidgetsTest, BlinkTextFadesOutAndBackInOverTwiceItsDuration) {
    GameObject* go = Make("Blink");
    auto* text = go->AddComponent<engine::Text>();
    auto* blink = go->AddComponent<BlinkText>();
    // Half a second is 30 frames each way, so a whole blink takes 60 frames: full at 0, clear at
    // 30, full again at 60 and half faded once more at 75.
    blink->duration = 0.5f;
    game().Frames(1);  // start: full
    const float step = 1.0f / 60;
    struct Sample {
        int frames;  // after start
        float alpha;
    } samples[] = {{15, 0.5f}, {30, 0}, {45, 0.5f}, {60, 1}, {75, 0.5f}};
    int done = 0;
    for (const Sample& s : samples) {
        // Samples count frames from the start, so only the difference from the last sample is run.
        game().Frames(s.frames - done);
        done = s.frames;
        // The opacity changes by step / 0.5, about 0.033, in a frame; the tolerance allows for two
        // frames of that.
        EXPECT_NEAR(text->color.a, s.alpha, 2 * step / 0.5f) << "after " << s.frames << " frames";
    }
}

// ---- the inventory warning and the items-needed counter ----

TEST_F(UiWidgetsTest, TheInventoryWarningBlinksWhileFullAndHidesWhenNothingIsInReach) {
    GameObject* go = Make("UI");
    GameObject* warn = Child(*go, "InventoryFull");
    auto* text = warn->AddComponent<engine::Text>();
    warn->SetActive(false);
    auto* ui = go->AddComponent<UIController>();
    ui->InventoryFullText = text;

    float last = -1;
    for (int i = 0; i < 10;
         ++i) {  // the pickup raises it every frame while full with items in reach
        hub().OnInventoryFull.Invoke();
        game().Frames(1);
        EXPECT_TRUE(warn->activeSelf());
        EXPECT_GT(text->color.a, last);  // still rising: 10 frames are a third of a second
        last = text->color.a;
    }
    EXPECT_NEAR(ui->t, 10 * 2.0f / 60, 1e-4f);
    EXPECT_EQ(text->color.r, 1);

    hub().OnInventroyNotFull.Invoke();  // full, but nothing in reach
    EXPECT_FALSE(warn->activeSelf());
    EXPECT_EQ(ui->t, 0);
    hub().OnInventoryFull.Invoke();
    EXPECT_NEAR(text->color.a, 2.0f / 60, 1e-4f);  // a new warning starts transparent
}

TEST_F(UiWidgetsTest, TheCounterShowsTheItemsStillNeededAndHidesWhenTheShipIsDone) {
    GameObject* ui = Make("UI");
    ui->AddComponent<UIController>();
    GameObject* islandObj = Make("Island");
    auto* island = islandObj->AddComponent<IslandData>();
    GameObject* widget = Child(*islandObj, "BuildProgress");
    // The label sits two levels below the widget, so the controller has to find it through the
    // canvas.
    auto* label = Child(*Child(*widget, "Canvas"), "Label")->AddComponent<engine::Text>();
    island->woodMaterialProgress = widget;

    // The spawn event comes first because it tells the controller which island's widget the build
    // events refer to. No frame runs in this test, so each handler must act within its Invoke.
    hub().OnIslandSpawn.Invoke(island);
    hub().OnBuild.Invoke({0, 40});
    EXPECT_EQ(label->text, "40");
    // The pair is items delivered and items required, and the label shows the difference: 40 - 13
    // = 27.
    hub().OnBuild.Invoke({13, 40});
    EXPECT_EQ(label->text, "27");
    hub().OnBuildFinished.Invoke(nullptr);
    EXPECT_FALSE(widget->activeSelf());
}

// ---- tutorial hand ----

TEST_F(UiWidgetsTest, TheTutorialHandLoopsAroundAClosedPathFromJustAfterTheFirstPoint) {
    GameObject* go = Make("Tutorial");
    go->transform()->setPosition({100, 200, 0});
    GameObject* hand = Child(*go, "Hand");
    auto* th = go->AddComponent<TutorialHand>();
    th->handTf = hand->transform();
    th->points = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
    th->spacing = 5;
    th->speed = 300;
    game().Frames(1);
    ASSERT_GT(th->lis.size(), 10u);
    EXPECT_EQ(th->lis.back(), Vector3(0, 0, 0));                   // the path ends at point 0
    EXPECT_LT(V3::Dis(th->lis.front(), Vector3(0, 0, 0)), 20.0f);  // and begins just after it
    for (size_t i = 1; i + 1 < th->lis.size(); ++i)
        EXPECT_NEAR(V3::Dis(th->lis[i - 1], th->lis[i]), 5.0f, 1e-3f) << i;

    for (int i = 0; i < 200; ++i) {
        float dis = th->dis;
        game().Frames(1);
        Vector3 expected = go->transform()->TransformPoint(th->PathPoint(dis));
        ASSERT_LT(V3::Dis(hand->transform()->position(), expected), 1e-3f) << i;
    }
    // Once round the loop, back where it started.
    float loop = 5.0f * float(th->lis.size());
    EXPECT_LT(V3::Dis(th->PathPoint(loop), th->PathPoint(0)), 1e-3f);
}

// ---- palette and group fade ----

TEST_F(UiWidgetsTest, ThePaletteColoursEachElementTypeAndAnIndexPastTheEndTakesTheFirst) {
    auto palette = std::make_shared<FlexibleUIData>();
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1), blue(0, 0, 1, 0.8f);
    palette->colors = {red, green, blue};
    palette->fonts = {"DejaVuSans", "DejaVuSerif"};

    struct Case {
        UIType type;
        int colorIdx, fontIdx;
        bool isAplha;
        Color image, text, shadow;
        const char* font;
    };
    const Color img0(0.5f, 0.5f, 0.5f, 1), txt0(0.2f, 0.2f, 0.2f, 0.5f), sh0(0, 0, 0, 0.3f);
    Case cases[] = {
        {UIType::Image, 1, 0, false, green, txt0, sh0, "Mono"},
        {UIType::Image, 7, 0, false, red, txt0, sh0, "Mono"},  // past the end: entry 0
        {UIType::Text, 2, 1, false, img0, blue, sh0, "DejaVuSerif"},
        {UIType::Text, 1, 9, true, img0, Color(0, 1, 0, 0.5f), sh0,
         "DejaVuSans"},  // own opacity kept
        {UIType::Shadow, 2, 1, false, img0, txt0, blue, "Mono"},
        {UIType::TextColor, 1, 1, false, img0, green, sh0, "Mono"},
        {UIType::TextFont, 1, 1, false, img0, txt0, sh0, "DejaVuSerif"},
    };
    for (const Case& c : cases) {
        GameObject* go = Make("Element");
        auto* image = go->AddComponent<engine::Image>();
        GameObject* tgo = Make("TextElement");
        auto* t = tgo->AddComponent<engine::Text>();
        auto* shadow = tgo->AddComponent<engine::Shadow>();
        image->color = img0;
        t->color = txt0;
        t->font = "Mono";
        shadow->effectColor = sh0;
        for (GameObject* target : {go, tgo}) {
            auto* f = target->AddComponent<FlexibleUIType>();
            f->skinData = palette;
            f->type = c.type;
            f->colorIdx = c.colorIdx;
            f->fontIdx = c.fontIdx;
            f->isAplha = c.isAplha;
            f->OnSkinUI();
        }
        EXPECT_EQ(image->color, c.image) << int(c.type) << " " << c.colorIdx;
        EXPECT_EQ(t->color, c.text) << int(c.type) << " " << c.colorIdx;
        EXPECT_EQ(shadow->effectColor, c.shadow) << int(c.type) << " " << c.colorIdx;
        EXPECT_EQ(t->font, c.font) << int(c.type) << " " << c.colorIdx;
    }

    // A palette switched off changes nothing.
    palette->isUpdate = false;
    GameObject* go = Make("Off");
    auto* image = go->AddComponent<engine::Image>();
    auto* f = go->AddComponent<FlexibleUIType>();
    f->skinData = palette;
    f->OnSkinUI();
    EXPECT_EQ(image->color, Color::white());
}

TEST_F(UiWidgetsTest, AGroupFadeScalesEachRecordedOpacityAndClampsItsFactor) {
    GameObject* go = Make("Group");
    auto* change = go->AddComponent<UIChange>();
    auto* text = Child(*go, "Label")->AddComponent<engine::Text>();
    // Set before Alpha(), which records the opacities that later factors are applied to.
    text->color.a = 0.5f;
    auto* image = Child(*go, "Icon")->AddComponent<engine::Image>();
    GameObject* hidden = Child(*go, "Hidden");
    hidden->AddComponent<engine::Image>();
    hidden->SetActive(false);
    change->Alpha();
    ASSERT_EQ(change->txtLis.size(), 1u);
    ASSERT_EQ(change->imgLis.size(), 1u);  // inactive ones are not recorded
    EXPECT_FLOAT_EQ(change->txtALis[0], 0.5f);

    // The factor multiplies the recorded values: 0.5 * 0.5 = 0.25 for the text and 1 * 0.5 = 0.5
    // for the image.
    change->alpha = 0.5f;
    game().Frames(1);
    EXPECT_FLOAT_EQ(text->color.a, 0.25f);
    EXPECT_FLOAT_EQ(image->color.a, 0.5f);

    change->alpha = 2;
    game().Frames(1);
    // The field itself is cut back to 1. The text returns to its recorded 0.5, which shows that
    // frames scale the recorded opacity and not the one already faded.
    EXPECT_EQ(change->alpha, 1);
    EXPECT_FLOAT_EQ(text->color.a, 0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 1);
}

}  // namespace

namespace {

// ---- button marks and the loading text ----

TEST_F(UiWidgetsTest, ButtonMarksShowWhetherEachOfTheFirstTwoButtonsCanBePressed) {
    GameObject* root = Make("Buttons");
    auto* mc = root->AddComponent<MainCanvas>();
    mc->interActive = Color(0, 1, 0, 1);
    mc->nonInteractive = Color(0.4f, 0.4f, 0.4f, 1);
    std::vector<engine::Button*> buttons;
    std::vector<engine::Image*> marks;
    for (const char* name : {"A", "B", "C"}) {
        GameObject* b = Child(*root, name);
        buttons.push_back(b->AddComponent<engine::Button>());
        // Bg and Label carry no component of their own; they put the mark third among the button's
        // children.
        Child(*b, "Bg");
        Child(*b, "Label");
        marks.push_back(Child(*b, "Mark")->AddComponent<engine::Image>());
    }
    buttons[1]->interactable = false;
    // The third button is disabled as well, so a mark wrongly driven by it would turn grey instead
    // of staying white.
    buttons[2]->interactable = false;
    game().Frames(1);
    EXPECT_EQ(marks[0]->color, mc->interActive);
    EXPECT_EQ(marks[1]->color, mc->nonInteractive);
    EXPECT_EQ(marks[2]->color, Color::white());  // only the first two are marked
    // The marks follow the buttons from frame to frame, with no call to announce the change.
    buttons[1]->interactable = true;
    game().Frames(1);
    EXPECT_EQ(marks[1]->color, mc->interActive);
}

TEST_F(UiWidgetsTest, TheLoadingTextPulsesWithGameTime) {
    GameObject* root = Make("Loading");
    auto* text = Child(*root, "Text")->AddComponent<engine::Text>();
    root->AddComponent<LoadingScreen>();
    // Ninety frames are 1.5 s and the pulse turns round at every whole second, so at least one
    // turn is covered.
    for (int i = 0; i < 90; ++i) {
        game().Frames(1);
        // The opacity rises from 0 to 1 over one second and falls back over the next: at 1.25 s it
        // is 0.75. It follows the game clock itself, not the time since the screen was made.
        EXPECT_NEAR(text->color.a, M::PingPong(engine::Time::time(), 1), 1e-5f);
    }
    EXPECT_EQ(text->color.r, 1);
}

}  // namespace
