// The shop on level 1's island: the panel pops up and shrinks away (requests during either
// are dropped), coins buy axe, capacity and speed levels in a fixed order of steps, the
// buttons show prices, levels and "MAX", the first levels show only the upgrades they offer,
// and a tap on the panel standing in the world buys through the camera's real projection.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/InputEvent.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/base/A.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/economy/CanvasZone.h"
#include "game/economy/Shop.h"
#include "game/world/Level.h"

using engine::Button;
using engine::GameObject;
using gametest::RecordingCanvas;

namespace {

EventManager* Hub() { return Singleton<EventManager>::Instance(); }
// Coins as a sale brings them: through the hub's coin update.
void Earn(int coins) { Hub()->OnPlayerBuySell.Invoke(coins, Vector3::zero()); }
// Down (or up) to exactly `coins`, the same way.
void HaveCoins(int coins) { Earn(coins - I(Data::Coin)); }
std::string PriceText(Button* b) { return CanvasZone::Label(b, 0)->text; }
std::string LevelText(Button* b) { return CanvasZone::Label(b, 1)->text; }
std::string GainText(Button* b) { return CanvasZone::Label(b, 3)->text; }
Color CardColor(Button* b) { return b->GetComponent<engine::Image>()->color; }

// One upgrade as the panel and the store see it.
struct Upgrade {
    const char* name;
    Data key;
    std::function<void(Shop&)> buy;
    Button* CanvasZone::*button;
    std::function<int()> price;
    std::function<std::string()> secondLabel;  // what child 1 should read now
    const char* gain;                          // child 3, with Main's tuning
};

std::vector<Upgrade> Upgrades() {
    return {
        {"Axe", Data::AxeLevel, [](Shop& s) { s.PlayerRangeUpgrade(); }, &CanvasZone::AxeButton,
         [] { return A::GS()->PLAYER_AxePrice; },
         [] { return "Level:" + std::to_string(I(Data::AxeLevel)); }, "+1 DAMAGE"},
        {"Cap", Data::PlayerCap, [](Shop& s) { s.PlayerCapUpgrade(); }, &CanvasZone::CapButton,
         [] { return A::GS()->PLAYER_CapacityPrice; },
         [] { return "Cap:" + std::to_string(A::GS()->PLAYER_Capacity); }, "+5 CARRIED"},
        {"Speed", Data::PlayerSpeedLvl, [](Shop& s) { s.PlayerSpeedUpgrade(); },
         &CanvasZone::SpeedButton, [] { return A::GS()->PLAYER_SpeedPrice; },
         [] { return "Level:" + std::to_string(I(Data::PlayerSpeedLvl)); }, "+0.1 SPEED"},
    };
}

class ShopTest : public gametest::QuietLog {
protected:
    ShopTest() {
        scene_.spawner = [](GameObject& go) -> LevelSpawner* {
            auto* ls = go.AddComponent<LevelSpawner>();
            ls->levels.push_back(engine::Assets::LoadShared<Level>("Levels/Level1"));
            return ls;
        };
        // The axe's tuning as the game's scene sets it.
        scene_.extra = [](engine::Scene& s) {
            GameSettings* gs = nullptr;
            for (GameObject* go : s.GetRootGameObjects())
                if (!gs) gs = go->GetComponent<GameSettings>();
            ASSERT_TRUE(gs);
            engine::TypeRegistry::SetField(*gs, "PLAYER_AxeInitalPrice", 20);
            engine::TypeRegistry::SetField(*gs, "PLAYER_AxePrice_MultiplierPerLevel", 1.2f);
            engine::TypeRegistry::SetField(*gs, "PLAYER_DamageIncreaseAmount", 1.0f);
            gs->UpdateStats();
        };
    }
    void Boot() {
        game_.emplace(dir_->path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(2);
        shop = Player::shop.get();
        zone = engine::FindObjectOfType<CanvasZone>(true);
        ASSERT_TRUE(shop && zone && shop->ShopUI);
        ASSERT_EQ(shop->ShopUI->gameObject(), zone->gameObject());
        ASSERT_TRUE(zone->AxeButton && zone->CapButton && zone->SpeedButton);
    }
    GameObject* Panel() const { return shop->ShopUI->gameObject(); }
    float Scale() const { return shop->ShopUI->localScale().x; }
    void Seconds(float s) { game_->Frames(int(s * 60 + 0.5f)); }

    std::optional<gametest::TempDir> dir_{std::in_place};
    gametest::MainScene scene_;
    std::optional<gametest::Game> game_;
    Shop* shop = nullptr;
    CanvasZone* zone = nullptr;
};

TEST_F(ShopTest, ThePanelPopsUpAndShrinksAwayAndDropsRequestsMeanwhile) {
    Boot();
    EXPECT_FALSE(Panel()->activeSelf()) << "closed until the character walks in";

    shop->OpenShop();
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_EQ(Scale(), 0);
    // Eased: slow at first, then growing.
    std::vector<float> scales;
    for (int f = 0; f < 5; ++f) {
        game_->Frames(1);
        scales.push_back(Scale());
    }
    for (size_t i = 1; i < scales.size(); ++i) EXPECT_GT(scales[i], scales[i - 1]);
    EXPECT_LT(scales[1] - scales[0], scales[4] - scales[3]) << "ease-in at the start";

    // Leaving at once (0.08 s in): dropped, the panel stays open.
    shop->CloseShop();
    Seconds(0.5f);
    EXPECT_TRUE(Panel()->activeSelf());
    EXPECT_GT(Scale(), 0.0095f);
    EXPECT_LE(Scale(), 0.01f) << "not snapped: the last frame's scale";
    EXPECT_FALSE(shop->IsAnimating());

    // Only the next leave closes it; entering again within its 0.1 s is dropped too.
    shop->CloseShop();
    game_->Frames(2);
    EXPECT_LT(Scale(), 0.01f);
    shop->OpenShop();
    Seconds(0.2f);
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_FLOAT_EQ(Scale(), 0.01f) << "set back for the next opening";

    shop->OpenShop();
    Seconds(0.3f);
    EXPECT_TRUE(Panel()->activeSelf());
}

TEST_F(ShopTest, CoinsEqualToThePriceBuyALevelAndLeaveNothing) {
    for (const Upgrade& u : Upgrades()) {
        SCOPED_TRACE(u.name);
        Boot();
        Button* b = zone->*u.button;
        const int price = u.price();
        const int before = I(u.key);  // a new save walks at speed level 1
        ASSERT_GT(price, 0);
        EXPECT_EQ(PriceText(b), "$" + std::to_string(price));
        EXPECT_EQ(LevelText(b), u.secondLabel());
        EXPECT_EQ(GainText(b), u.gain) << "what the next level gives, from the tuning";
        HaveCoins(price);
        const Color own = CardColor(b);
        HaveCoins(price - 1);
        EXPECT_FALSE(b->interactable) << "one coin short";
        EXPECT_EQ(CardColor(b), zone->greyed) << "an unaffordable card is grey";
        u.buy(*shop);
        EXPECT_EQ(I(u.key), before) << "too few coins buy nothing";
        EXPECT_EQ(I(Data::Coin), price - 1);
        EXPECT_EQ(PriceText(b), "$" + std::to_string(price));

        Earn(1);
        EXPECT_TRUE(b->interactable);
        EXPECT_EQ(CardColor(b), own) << "and takes its colour back";
        RecordingCanvas::calls.clear();
        u.buy(*shop);
        EXPECT_EQ(I(Data::Coin), 0);
        EXPECT_EQ(I(u.key), before + 1);
        EXPECT_EQ(RecordingCanvas::calls, std::vector<std::string>{"HudCoin 0"});
        EXPECT_EQ(LevelText(b), u.secondLabel());
        EXPECT_EQ(PriceText(b), "$" + std::to_string(u.price()));
        EXPECT_GT(u.price(), price) << "the next level costs more";
        EXPECT_FALSE(b->interactable);

        game_.reset();
        dir_.emplace();  // the next upgrade starts from a fresh save
    }
}

TEST_F(ShopTest, PastMaxLevelTheButtonShowsMaxAndIsOff) {
    for (const Upgrade& u : Upgrades()) {
        SCOPED_TRACE(u.name);
        Boot();
        zone->maxLevel = 10;
        ExtensionData::Set(u.key, 10);
        Hub()->OnPlayerUpgrade.Invoke();  // stats recomputed, panel refreshed
        Button* b = zone->*u.button;
        const std::string levelShown = u.secondLabel();
        HaveCoins(u.price());
        EXPECT_EQ(PriceText(b), "$" + std::to_string(u.price())) << "level 10 can still be bought";
        EXPECT_EQ(LevelText(b), levelShown);
        EXPECT_TRUE(b->interactable);

        u.buy(*shop);
        EXPECT_EQ(I(u.key), 11);
        EXPECT_EQ(PriceText(b), "MAX");
        EXPECT_EQ(LevelText(b), levelShown) << "the level label keeps what it showed";
        Earn(1000000);
        EXPECT_FALSE(b->interactable) << "however many coins there are";

        game_.reset();
        dir_.emplace();  // the next upgrade starts from a fresh save
    }
}

// The shipped scene's tuning and panel: every level the shop sells has a price an int holds,
// each dearer than the last, and the level after the last shows "MAX".
class ShopContent : public gametest::QuietLog {};

TEST_F(ShopContent, EveryPriceUpToEachUpgradesHighestLevelIsRepresentableAndRising) {
    gametest::TempDir dir;
    gametest::Game game(dir.path());
    ASSERT_TRUE(game.Load());
    game.Frames(2);
    CanvasZone* zone = engine::FindObjectOfType<CanvasZone>(true);
    ASSERT_TRUE(zone);
    struct Own {
        const char* name;
        int CanvasZone::*highest;
    } own[] = {{"Axe", &CanvasZone::axeMaxLevel},
               {"Cap", &CanvasZone::capMaxLevel},
               {"Speed", &CanvasZone::speedMaxLevel}};
    for (const Upgrade& u : Upgrades()) {
        SCOPED_TRACE(u.name);
        int CanvasZone::*highest = nullptr;
        for (const Own& o : own)
            if (std::string(o.name) == u.name) highest = o.highest;
        ASSERT_TRUE(highest);
        const int last = std::min(zone->maxLevel, zone->*highest);
        ASSERT_GT(last, 0);
        Button* b = zone->*u.button;
        int before = 0;
        for (int level = 0; level <= last; ++level) {
            ExtensionData::Set(u.key, level);
            Hub()->OnPlayerUpgrade.Invoke();  // stats recomputed, panel refreshed
            const int price = u.price();
            ASSERT_GT(price, before) << "level " << level << ": dearer than the last";
            ASSERT_LT(price, INT_MAX)
                << "level " << level << ": the int maximum stands for a price that does not fit";
            ASSERT_EQ(PriceText(b), "$" + std::to_string(price)) << "level " << level;
            before = price;
        }
        ExtensionData::Set(u.key, last + 1);
        Hub()->OnPlayerUpgrade.Invoke();
        EXPECT_EQ(PriceText(b), "MAX");
        ExtensionData::Set(u.key, 0);
        Hub()->OnPlayerUpgrade.Invoke();
    }
}

TEST_F(ShopTest, TheFirstLevelsShowOnlyTheUpgradesTheyOffer) {
    Boot();
    auto level1 = engine::Assets::LoadShared<Level>("Levels/Level1");
    ASSERT_TRUE(level1);
    ASSERT_EQ(level1->upgrades, std::vector<UpgradeType>{UpgradeType::Axe});
    struct Case {
        int level;
        std::vector<UpgradeType> offered;
        bool axe, cap, speed;
    };
    const Case cases[] = {
        {2, {UpgradeType::Axe}, true, false, false},
        {4,
         {UpgradeType::Speed, UpgradeType(7)},
         false,
         false,
         true},  // an unknown value is skipped
        {3, {UpgradeType::Cap, UpgradeType::Axe}, true, true, false},
        {5, {UpgradeType::Axe}, true, true, true},  // past level 4 nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        for (Button* b : {zone->AxeButton, zone->CapButton, zone->SpeedButton})
            b->gameObject()->SetActive(true);
        ExtensionData::Set(Data::Level, c.level);
        Level level = *level1;
        level.upgrades = c.offered;
        Hub()->GotLevelDataEvent.Invoke(&level);
        EXPECT_EQ(zone->AxeButton->gameObject()->activeSelf(), c.axe);
        EXPECT_EQ(zone->CapButton->gameObject()->activeSelf(), c.cap);
        EXPECT_EQ(zone->SpeedButton->gameObject()->activeSelf(), c.speed);
        if (c.level > 4) continue;
        // The shown cards stand centred on the panel, in their order, one card spacing apart.
        std::vector<float> xs;
        for (Button* b : {zone->AxeButton, zone->CapButton, zone->SpeedButton})
            if (b->gameObject()->activeSelf()) xs.push_back(b->rectTransform()->anchoredPosition.x);
        float sum = 0;
        for (float x : xs) sum += x;
        EXPECT_NEAR(sum, 0, 1e-3f);
        for (size_t i = 1; i < xs.size(); ++i) EXPECT_NEAR(xs[i] - xs[i - 1], 235, 1e-3f);
    }
}

TEST_F(ShopTest, TheIslandOfLevelOneOffersTheAxeOnly) {
    Boot();  // level 1: the level loader raised its data as the island came
    EXPECT_TRUE(zone->AxeButton->gameObject()->activeSelf());
    EXPECT_FALSE(zone->CapButton->gameObject()->activeSelf());
    EXPECT_FALSE(zone->SpeedButton->gameObject()->activeSelf());
}

TEST_F(ShopTest, APurchaseChangesCoinsThenTheLevelThenTheStats) {
    Boot();
    const int price = A::GS()->PLAYER_AxePrice;
    HaveCoins(price + 5);
    std::vector<std::string> seen;
    Hub()->OnPlayerBuySell.AddListener([&](int amount, Vector3) {
        seen.push_back("coins " + std::to_string(amount) + " total " +
                       std::to_string(I(Data::Coin)) + " level " +
                       std::to_string(I(Data::AxeLevel)) + " shows " + LevelText(zone->AxeButton) +
                       " " + PriceText(zone->AxeButton));
    });
    Hub()->OnStatsCalculated.AddListener([&] {
        seen.push_back("stats level " + std::to_string(I(Data::AxeLevel)) + " shows " +
                       LevelText(zone->AxeButton) + " " + PriceText(zone->AxeButton));
    });
    // Heard after the stats' own listener: the level is stored before the upgrade is announced.
    Hub()->OnPlayerUpgrade.AddListener(
        [&] { seen.push_back("upgrade level " + std::to_string(I(Data::AxeLevel))); });
    shop->PlayerRangeUpgrade();
    const std::string next = "$" + std::to_string(A::GS()->PLAYER_AxePrice);
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "coins -" + std::to_string(price) + " total 5 level 0 shows Level:0 $" +
                            std::to_string(price),
                        "stats level 1 shows Level:1 " + next,
                        "upgrade level 1",
                    }));
}

TEST_F(ShopTest, AButtonWithoutItsLabelsIsNamedAndSkipped) {
    Boot();
    std::vector<std::string> errors;
    const int listener = engine::Log::AddListener([&](const engine::LogMessage& m) {
        if (m.type == engine::LogType::Error) errors.push_back(m.text);
    });
    GameObject* panel = GameObject::Create("BarePanel");
    panel->SetActive(false);
    auto* bare = panel->AddComponent<CanvasZone>();
    GameObject* card = GameObject::Create("Card");
    card->transform()->SetParent(panel->transform(), false);
    bare->AxeButton = card->AddComponent<Button>();  // no price or level label under it
    bare->CapButton = zone->CapButton;
    bare->SpeedButton = zone->SpeedButton;
    panel->SetActive(true);
    engine::Log::RemoveListener(listener);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("field 'AxeButton'"), std::string::npos) << errors[0];
    HaveCoins(1000);  // a refresh with the bare button: the others are still kept current
    EXPECT_TRUE(zone->CapButton->interactable);
    EXPECT_EQ(PriceText(zone->CapButton), "$" + std::to_string(A::GS()->PLAYER_CapacityPrice));
}

// The real game's scene (its camera, its tuning) with the UI as the app runs it.
class ShopTapTest : public gametest::QuietLog {
protected:
    void SetUp() override {
        gametest::QuietLog::SetUp();
        engine::Screen::Set(540, 960);
    }
    static void Boot(gametest::Game& game) {
        ASSERT_TRUE(game.Load());
        game.Frames(2);
        // The start screen covers the world until a tap starts the play.
        TapAt(game, {270, 480});
        ASSERT_EQ(GameController::State, GameState::Playing);
    }
    // Where the main camera sees the button's centre, in screen pixels.
    static Vector2 OnScreen(Button* b) {
        engine::Camera* cam = engine::Camera::main();
        EXPECT_NE(cam, nullptr);
        Vector3 p = cam->WorldToScreenPoint(b->transform()->position());
        return {p.x, p.y};
    }
    static void TapAt(gametest::Game& game, Vector2 p) {
        auto* input = game.runtime().GetSubsystem<engine::InputSystem>();
        input->Enqueue(engine::InputEvent::Down(p));
        game.Frames(1);
        input->Enqueue(engine::InputEvent::Up(p));
        game.Frames(1);
    }
    gametest::TempDir dir_;
};

TEST_F(ShopTapTest, ATapOnTheStandingPanelBuysTheAxe) {
    const int levelBefore = 0;
    int price = 0;
    {
        gametest::Game game(dir_.path());
        Boot(game);
        Shop* shop = Player::shop.get();
        auto* zone = engine::FindObjectOfType<CanvasZone>(true);
        ASSERT_TRUE(shop && zone && zone->AxeButton);
        price = A::GS()->PLAYER_AxePrice;
        ASSERT_GT(price, 0);
        HaveCoins(price + 3);

        // The character has walked onto the shop pad, and the camera keeps the same offset
        // from it as from the character's start.
        Player* player = A::Player();
        ASSERT_TRUE(player);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_TRUE(cam);
        const Vector3 offset = cam->transform()->position() - player->transform()->position();
        player->transform()->setPosition(shop->transform()->position());
        cam->transform()->setPosition(shop->transform()->position() + offset);

        // Closed, the panel takes no tap where its button would be.
        shop->OpenShop();
        game.Frames(20);
        const Vector2 at = OnScreen(zone->AxeButton);
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, 540);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, 960);
        shop->CloseShop();
        game.Frames(10);
        ASSERT_FALSE(zone->gameObject()->activeInHierarchy());
        TapAt(game, at);
        EXPECT_EQ(I(Data::AxeLevel), levelBefore);

        shop->OpenShop();
        game.Frames(20);
        TapAt(game, OnScreen(zone->AxeButton));
        EXPECT_EQ(I(Data::AxeLevel), levelBefore + 1);
        EXPECT_EQ(I(Data::Coin), 3);
        EXPECT_EQ(LevelText(zone->AxeButton), "Level:1");
        EXPECT_FALSE(zone->AxeButton->interactable) << "3 coins buy no second level";
        TapAt(game, OnScreen(zone->AxeButton));
        EXPECT_EQ(I(Data::AxeLevel), levelBefore + 1);
    }
    // After a restart the store has the level and the coins, and the panel shows them.
    gametest::Game again(dir_.path());
    Boot(again);
    EXPECT_EQ(I(Data::AxeLevel), 1);
    EXPECT_EQ(I(Data::Coin), 3);
    auto* zone = engine::FindObjectOfType<CanvasZone>(true);
    ASSERT_TRUE(zone);
    EXPECT_EQ(LevelText(zone->AxeButton), "Level:1");
    EXPECT_GT(A::GS()->PLAYER_AxePrice, price);
    EXPECT_EQ(PriceText(zone->AxeButton), "$" + std::to_string(A::GS()->PLAYER_AxePrice));
}

}  // namespace
