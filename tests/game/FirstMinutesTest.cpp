// A new player's first minutes on the shipped "Main" scene: every text readable against what
// lies behind it, the pause keys and leaving the window, the joystick under the finger, the
// count over the character and the goal hint that leads from tree to ship.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/store/Store.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/base/Player.h"
#include "game/data/ExtensionData.h"
#include "game/player/CarriedCount.h"
#include "game/player/GoalHint.h"
#include "game/player/Inventory.h"
#include "game/presentation/FlexibleUIData.h"
#include "game/presentation/FlexibleUIType.h"
#include "game/world/DestructibleObj.h"

using engine::GameObject;
using engine::KeyCode;
using gametest::Game;
using gametest::TempDir;

namespace {

// Relative luminance and contrast ratio as the accessibility guidelines define them.
float Channel(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Luminance(Color c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}
float Contrast(Color a, Color b) {
    float x = Luminance(a), y = Luminance(b);
    if (x < y) std::swap(x, y);
    return (x + 0.05f) / (y + 0.05f);
}
// An element's colour as the palette gives it: an object that has not woken yet (a closed
// panel) still shows its content colour until its skin applies at creation.
Color Skinned(const GameObject* go, UIType kind, Color own) {
    for (FlexibleUIType* skin : go->GetComponents<FlexibleUIType>())
        if (skin->type == kind && skin->skinData && skin->skinData->isUpdate &&
            !skin->skinData->colors.empty()) {
            const auto& colors = skin->skinData->colors;
            Color c = colors[size_t(skin->colorIdx) < colors.size() ? size_t(skin->colorIdx) : 0];
            if (skin->isAplha) c.a = own.a;
            return c;
        }
    return own;
}
Color Over(Color top, Color under) {
    const float a = top.a;
    return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
            top.b * a + under.b * (1 - a), 1};
}

class FirstMinutes : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::Set(540, 960);
        engine::Log::SetEcho(false);
        listener_ = engine::Log::AddListener([this](const engine::LogMessage& m) {
            if (m.type != engine::LogType::Log) problems.push_back(m.text);
        });
        game_ = std::make_unique<Game>(dir_.path());
        ASSERT_TRUE(game_->Load());
        game_->Frames(2);
    }
    void TearDown() override {
        game_.reset();
        engine::Log::RemoveListener(listener_);
        engine::Log::SetEcho(true);
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
    void Play() {
        GameObject* play = Find("Canvas/Menu/PlayArea");
        ASSERT_NE(play, nullptr);
        A::GC()->Play();
        game_->Frames(2);
        ASSERT_EQ(GameController::State, GameState::Playing);
    }
    GameObject* Find(const std::string& path) {
        return game_->runtime().activeScene().FindByPath(path);
    }
    bool Shown(const std::string& path) {
        GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    void Key(KeyCode k) {
        game_->input().Enqueue(engine::InputEvent::KeyPress(k));
        game_->Frames(1);
        game_->input().Enqueue(engine::InputEvent::KeyRelease(k));
        game_->Frames(2);  // the pause routine ends on the next frame
    }
    Game& game() { return *game_; }

    std::vector<std::string> problems;

private:
    TempDir dir_;
    std::unique_ptr<Game> game_;
    int listener_ = 0;
};

// Every text in the scene, on every screen and in the world, against what is drawn behind it:
// the images of its ancestors over the island's sand or its grass. Text with a backing keeps
// 4.5:1 (3:1 when large); text over the scene needs an outline that keeps 3:1 on both grounds.
TEST_F(FirstMinutes, EveryTextKeepsItsContrastOnItsBackgroundOrOverSandAndGrass) {
    // The money text exists only after a sale: one is made here to be looked at too.
    auto* fade = engine::Assets::Load<GameObject>("Main/FadeTextParent");
    ASSERT_NE(fade, nullptr);
    engine::Instantiate(*fade, Vector3::zero(), Quaternion::identity());
    game().Frames(1);

    auto sand = engine::Assets::LoadShared<engine::Material>("Materials/Sand");
    auto grass = engine::Assets::LoadShared<engine::Material>("Materials/Grass");
    ASSERT_TRUE(sand && grass);
    int checked = 0;
    for (const auto& root : game().runtime().activeScene().objects()) {
        if (root->transform()->parent()) continue;
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(true)) {
            if (text->text.empty() && text->gameObject()->name() != "Line") continue;
            const std::string where =
                text->gameObject()->name() + " in " + root->name() + " (\"" + text->text + "\")";
            const bool large = text->fontSize >= 48 || (text->bold && text->fontSize >= 38);
            const float need = large ? 3.0f : 4.5f;
            Color ink = Skinned(text->gameObject(), UIType::Text, text->color);
            ink.a = 1;                   // blinking and fading texts are judged at full strength
            std::vector<Color> backing;  // nearest first
            for (engine::Transform* t = text->transform()->parent(); t; t = t->parent())
                if (auto* img = t->gameObject()->GetComponent<engine::Image>()) {
                    const Color c = Skinned(t->gameObject(), UIType::Image, img->color);
                    if (c.a > 0) backing.push_back(c);
                }
            for (const auto& ground : {sand, grass}) {
                Color behind = ground->color();
                float cover = 0;
                for (auto it = backing.rbegin(); it != backing.rend(); ++it) {
                    behind = Over(*it, behind);
                    cover = cover + (1 - cover) * it->a;
                }
                ++checked;
                if (cover >= 0.9f) {
                    EXPECT_GE(Contrast(ink, behind), need) << where << " on its background";
                    continue;
                }
                auto* ring = text->gameObject()->GetComponent<engine::Shadow>();
                ASSERT_TRUE(ring && ring->outlineWidth > 0)
                    << where << " stands over the scene without an outline";
                const Color outline =
                    Skinned(text->gameObject(), UIType::Shadow, ring->effectColor);
                EXPECT_GE(Contrast(ink, Over(outline, behind)), 3.0f)
                    << where << " against its outline";
            }
        }
    }
    EXPECT_GT(checked, 40) << "the walk found the screens' texts";
}

TEST_F(FirstMinutes, EscapePAndBackTogglePauseAndLeavingTheWindowPauses) {
    Play();
    for (KeyCode k : {KeyCode::Escape, KeyCode::P, KeyCode::Back}) {
        SCOPED_TRACE(engine::KeyCodeName(k));
        Key(k);
        EXPECT_EQ(GameController::State, GameState::Pause);
        EXPECT_TRUE(Shown("Canvas/Pause"));
        EXPECT_EQ(engine::Time::timeScale(), 0);
        Key(k);
        EXPECT_EQ(GameController::State, GameState::Playing);
        EXPECT_FALSE(Shown("Canvas/Pause"));
        EXPECT_EQ(engine::Time::timeScale(), 1);
    }

    // Another window takes the focus: the play pauses and the countdown stands still.
    game().runtime().DeliverApplicationPause(true);
    game().Frames(2);
    EXPECT_EQ(GameController::State, GameState::Pause);
    const std::string timer = Find("Canvas/HUD/Timer/Value")->GetComponent<engine::Text>()->text;
    game().Frames(120);
    EXPECT_EQ(Find("Canvas/HUD/Timer/Value")->GetComponent<engine::Text>()->text, timer);
    // Coming back leaves the pause card up, for the player to resume when ready.
    game().runtime().DeliverApplicationPause(false);
    game().Frames(2);
    EXPECT_EQ(GameController::State, GameState::Pause);
    Key(KeyCode::Escape);
    EXPECT_EQ(GameController::State, GameState::Playing);
}

TEST_F(FirstMinutes, ThePauseKeysDoNothingOnTheStartScreen) {
    Key(KeyCode::Escape);
    EXPECT_EQ(GameController::State, GameState::Starting);
    EXPECT_FALSE(Shown("Canvas/Pause"));
    game().runtime().DeliverApplicationPause(true);
    game().Frames(2);
    EXPECT_EQ(GameController::State, GameState::Starting);
}

TEST_F(FirstMinutes, TheJoystickShowsUnderTheDragWithTheKnobInsideTheRing) {
    Play();
    EXPECT_FALSE(Shown("Canvas/HUD/Joystick/Ring"));
    game().input().Enqueue(engine::InputEvent::Down({270, 300}));
    game().Frames(1);
    game().input().Enqueue(engine::InputEvent::Move({270 + 400, 300}));  // far past the radius
    game().Frames(1);
    ASSERT_TRUE(Shown("Canvas/HUD/Joystick/Ring"));
    ASSERT_TRUE(Shown("Canvas/HUD/Joystick/Knob"));
    auto* ring = Find("Canvas/HUD/Joystick/Ring")->GetComponent<engine::RectTransform>();
    auto* knob = Find("Canvas/HUD/Joystick/Knob")->GetComponent<engine::RectTransform>();
    const engine::Rect r = ring->screenRect(), k = knob->screenRect();
    // The steering radius is 100 px: the ring is 200 px across, centred on the trailing anchor.
    EXPECT_NEAR(r.width, 200, 2);
    EXPECT_NEAR(r.center().x, 670 - 100, 2);
    EXPECT_NEAR(r.center().y, 300, 2);
    EXPECT_NEAR(k.center().x, 670, 2) << "the knob sits at the finger, on the rim";
    game().input().Enqueue(engine::InputEvent::Up({670, 300}));
    game().Frames(1);
    EXPECT_FALSE(Shown("Canvas/HUD/Joystick/Ring"));
    EXPECT_FALSE(Shown("Canvas/HUD/Joystick/Knob"));
}

TEST(CarriedCountFormat, ShowsCarriedOverCapacityAndFullAtCapacity) {
    struct Case {
        int carried, capacity;
        const char* shown;
    } cases[] = {
        {0, 10, "0/10"}, {7, 10, "7/10"}, {10, 10, "FULL"}, {12, 10, "FULL"}, {3, 0, "3/0"}};
    for (const Case& c : cases) EXPECT_EQ(CarriedCount::Format(c.carried, c.capacity), c.shown);
}

TEST_F(FirstMinutes, TheCountOverTheCharacterFollowsTheStack) {
    Play();
    GameObject* badge = Find("CarriedCount/Canvas/Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->activeInHierarchy());
    auto* label = Find("CarriedCount/Canvas/Badge/Count")->GetComponent<engine::Text>();
    const int capacity = A::GS()->PLAYER_Capacity;
    EXPECT_EQ(label->text, "0/" + std::to_string(capacity));
    const Vector3 feet = A::Player()->transform()->position();
    EXPECT_NEAR(Find("CarriedCount")->transform()->position().x, feet.x, 1e-4f);
    EXPECT_NEAR(Find("CarriedCount")->transform()->position().z, feet.z, 1e-4f);
    A::GC()->GameOver(false);
    game().Frames(1);
    EXPECT_FALSE(badge->activeInHierarchy()) << "only during play";
}

// The order of hints as a new player meets them, and a deed done once silences its hint.
TEST(GoalHintChoice, PicksTheMostPressingGoalNotYetDone) {
    using G = GoalHint::Goal;
    auto bit = [](G g) { return 1 << int(g); };
    struct Case {
        const char* what;
        GoalHint::Situation s;
        std::optional<G> goal;
    } cases[] = {
        {"fresh start: chop", {}, G::Chop},
        {"gold carried: sell it", {.carriesGold = true, .carriesBuildable = true}, G::Sell},
        {"an upgrade affordable", {.upgradeAffordable = true}, G::Buy},
        {"wood carried", {.done = bit(G::Chop), .carriesBuildable = true}, G::Build},
        {"stack full of wood: to the ship, not the trees",
         {.carriesBuildable = true, .stackFull = true},
         G::Build},
        {"sold once: gold no longer asks", {.done = bit(G::Sell), .carriesGold = true}, G::Chop},
        {"bought once",
         {.done = bit(G::Chop) | bit(G::Buy), .upgradeAffordable = true},
         std::nullopt},
        {"everything done",
         {.done = GoalHint::kAllDone, .carriesGold = true, .stackFull = true},
         std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(GoalHint::Choose(c.s), c.goal) << c.what;
}

TEST_F(FirstMinutes, TheGoalHintLeadsToATreeAndASaleIsRememberedInTheSave) {
    ExtensionData::Set(Data::Coin, 0);  // nothing affordable yet: the trees come first
    A::Replay(0);
    game().Frames(3);
    Play();
    game().Frames(40);  // the line fades in
    auto* line = Find("Canvas/HUD/GoalHint/Line")->GetComponent<engine::Text>();
    EXPECT_EQ(line->text, GoalHint::Line(GoalHint::Goal::Chop));
    EXPECT_GT(line->color.a, 0.9f);
    EXPECT_TRUE(Shown("Canvas/HUD/GoalHint/Arrow"))
        << "the trees are farther than the arrow's threshold";

    Singleton<EventManager>::Instance()->OnPlayerBuySell.Invoke(10, Vector3::zero());
    auto* hint = Find("Canvas/HUD/GoalHint")->GetComponent<GoalHint>();
    EXPECT_TRUE(hint->done() & (1 << int(GoalHint::Goal::Sell)));
    EXPECT_EQ(
        engine::Store::Main().GetInt(GoalHint::kDoneKey, 0) & (1 << int(GoalHint::Goal::Sell)),
        1 << int(GoalHint::Goal::Sell));

    // Everything done: the line fades out and stays out.
    engine::Store::Main().SetInt(GoalHint::kDoneKey, GoalHint::kAllDone);
    A::Replay(0);
    game().Frames(3);
    A::GC()->Play();
    game().Frames(60);
    line = Find("Canvas/HUD/GoalHint/Line")->GetComponent<engine::Text>();
    EXPECT_EQ(line->color.a, 0);
    EXPECT_FALSE(Shown("Canvas/HUD/GoalHint/Arrow"));
}

// Feedback: the blow that breaks a tree or a rock shakes the camera briefly; a sale sends a coin
// flying into the counter, where it disappears.
TEST_F(FirstMinutes, ABreakShakesTheCameraAndASaleFliesACoinIntoTheCounter) {
    Play();
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto targets = engine::FindObjectsOfType<DestructibleObj>();
    ASSERT_FALSE(targets.empty());
    DestructibleObj* rock = targets.front();
    rock->TakeDamage(rock->currentHP * 0.5f);
    EXPECT_EQ(cam->transform()->localPosition(), Vector3::zero()) << "a hit that does not break it";
    rock->TakeDamage(rock->currentHP + 1);
    EXPECT_GT(cam->transform()->localPosition().magnitude(), 0) << "the break shakes at once";
    EXPECT_LE(cam->transform()->localPosition().magnitude(),
              DestructibleObj::kBreakShakeMagnitude * 1.5f);
    game().Frames(int(DestructibleObj::kBreakShakeSeconds * 60) + 3);
    EXPECT_EQ(cam->transform()->localPosition(), Vector3::zero()) << "and comes back to rest";

    GameObject* flights = Find("Canvas/HUD/CoinFlight");
    ASSERT_NE(flights, nullptr);
    auto flying = [&] {
        int n = 0;
        for (engine::Transform* t : flights->transform()->children())
            n += t->gameObject()->activeSelf();
        return n;
    };
    EXPECT_EQ(flying(), 0);
    Singleton<EventManager>::Instance()->OnPlayerBuySell.Invoke(
        10, A::Player()->transform()->position());
    EXPECT_EQ(flying(), 1);
    Singleton<EventManager>::Instance()->OnPlayerBuySell.Invoke(
        -5, A::Player()->transform()->position());
    EXPECT_EQ(flying(), 1) << "a purchase flies nothing";
    game().Frames(40);
    EXPECT_EQ(flying(), 0) << "landed in the counter and gone";
}

}  // namespace
