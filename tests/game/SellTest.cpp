// Selling at the sell zone: coins arrive at once through the hub's coin update, one sale per
// physics step, and each sold item flies to the seller and is gone after half a second.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestKit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/base/Item.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/economy/Sell.h"

using engine::GameObject;
using engine::Ref;
using gametest::RecordingCanvas;

namespace {

// Plays the character's part in the zone: one item off the stack per physics step.
class StepSeller : public MB {
public:
    std::vector<Ref<Item>> stack;
    std::vector<int> coinsAtStep;  // the coin total seen at the start of each step

    void FixedUpdate() override {
        coinsAtStep.push_back(I(Data::Coin));
        if (stack.empty()) return;
        Item* item = stack.back().get();
        stack.pop_back();
        Player::sell->SellItem(item);
    }
};

class SellTest : public gametest::QuietLog {
protected:
    SellTest() {
        scene_.extra = [](engine::Scene& s) {
            GameObject* zone = GameObject::Create("SellZone", &s);
            zone->transform()->setPosition({-6, 0.6f, -4.5f});
            GameObject* counter = GameObject::Create("Counter", &s);
            counter->transform()->SetParent(zone->transform(), false);
            counter->transform()->setLocalPosition({0, 0.45f, 1.6f});
            zone->AddComponent<Sell>()->Seller = counter->transform();
        };
    }
    void Boot() {
        game_.emplace(dir_.path(), &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        ASSERT_TRUE(Player::sell);
        base_ = I(Data::Coin);  // a new save starts with some coins
    }
    // A gold item as the stack hands it over: kinematic, off the stack, worth `price`.
    Item* Gold(int price, Vector3 at) {
        Item* item = GameObject::Create("Gold")->AddComponent<Item>();
        item->type = ItemType::Gold;
        item->transform()->setPosition(at);
        game_->Frames(1);  // its start has run: the price is ours from here on
        item->price = price;
        return item;
    }
    Vector3 Target() const { return Player::sell->Seller->position() + Vector3(0, 2, 0); }

    int base_ = 0;
    gametest::TempDir dir_;
    gametest::MainScene scene_;
    std::optional<gametest::Game> game_;
};

TEST_F(SellTest, FiveGoldWorthTwelveAreSixtyCoinsTwelveAStep) {
    Boot();
    std::vector<Ref<Item>> gold;
    for (int i = 0; i < 5; ++i) gold.emplace_back(Gold(12, {float(i), 1, 0}));
    auto* seller = GameObject::Create("Seller")->AddComponent<StepSeller>();
    seller->stack = gold;
    std::vector<int> amounts;
    std::vector<Vector3> where;
    Singleton<EventManager>::Instance()->OnPlayerBuySell.AddListener([&](int amount, Vector3 pos) {
        amounts.push_back(amount);
        where.push_back(pos);
    });
    RecordingCanvas::calls.clear();
    game_->Frames(20);

    EXPECT_EQ(I(Data::Coin), base_ + 60);
    EXPECT_EQ(amounts, std::vector<int>(5, 12));
    // Step by step: 12 more at the start of each of the five steps after the first sale.
    ASSERT_GE(seller->coinsAtStep.size(), 6u);
    std::vector<int> perStep;
    for (int k = 0; k <= 5; ++k) perStep.push_back(base_ + 12 * k);
    EXPECT_EQ(std::vector<int>(seller->coinsAtStep.begin(), seller->coinsAtStep.begin() + 6),
              perStep);
    std::vector<std::string> shown;
    for (int k = 1; k <= 5; ++k) shown.push_back("HudCoin " + std::to_string(base_ + 12 * k));
    EXPECT_EQ(RecordingCanvas::calls, shown);
    // Each sale is shown where its item was when it was sold (the last of the stack first).
    ASSERT_EQ(where.size(), 5u);
    EXPECT_NEAR(where.front().x, 4, 1e-4f);
    EXPECT_NEAR(where.back().x, 0, 1e-4f);

    // The store holds the total after a restart.
    game_.reset();
    gametest::Game again(dir_.path(), &scene_);
    ASSERT_TRUE(again.Load());
    again.Frames(1);
    EXPECT_EQ(I(Data::Coin), base_ + 60);
}

TEST_F(SellTest, NoItemSellsNothing) {
    Boot();
    int raised = 0;
    Singleton<EventManager>::Instance()->OnPlayerBuySell.AddListener(
        [&](int, Vector3) { ++raised; });
    RecordingCanvas::calls.clear();
    Player::sell->SellItem(nullptr);
    game_->Frames(40);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(I(Data::Coin), base_);
    EXPECT_TRUE(RecordingCanvas::calls.empty());
}

TEST_F(SellTest, TheItemFliesToTheSellerAndIsGoneAfterHalfASecond) {
    Boot();
    const Vector3 start{2, 1, 3};
    Ref<Item> item(Gold(12, start));
    Player::sell->SellItem(item.get());
    EXPECT_EQ(I(Data::Coin), base_ + 12) << "paid at once, before the flight";
    EXPECT_EQ(item->transform()->position(), start) << "the first frame leaves it where it is";
    game_->Frames(1);
    const float firstStep = Vector3::Distance(item->transform()->position(), start);
    EXPECT_GT(firstStep, 0);
    game_->Frames(26);  // 0.45 s
    ASSERT_TRUE(item);
    EXPECT_LT(Vector3::Distance(item->transform()->position(), Target()), 0.01f);
    game_->Frames(5);  // 0.53 s
    EXPECT_FALSE(item) << "destroyed once its half second is up";
}

TEST_F(SellTest, TheItemIsDestroyedWhereverItIsWhenTheFlightEnds) {
    Boot();
    Ref<Item> item(Gold(12, {0, 1, 0}));
    Player::sell->SellItem(item.get());
    // Something else keeps throwing it far away: the flight still ends on time.
    for (int f = 0; f < 27; ++f) {
        item->transform()->setPosition({40, 30, 40});
        game_->Frames(1);
    }
    ASSERT_TRUE(item);
    game_->Frames(5);
    EXPECT_FALSE(item);
    EXPECT_EQ(I(Data::Coin), base_ + 12);
}

TEST_F(SellTest, SalesOnConsecutiveStepsFlyAtOnce) {
    Boot();
    std::vector<Ref<Item>> items;
    for (int i = 0; i < 3; ++i) items.emplace_back(Gold(12, {float(i), 1, -2}));
    for (auto& it : items) {
        Player::sell->SellItem(it.get());
        game_->Frames(1);
    }
    for (auto& it : items) EXPECT_TRUE(it) << "each runs its own flight";
    game_->Frames(31);  // the last one was sold just over 0.5 s ago; the first, earlier
    for (auto& it : items) EXPECT_FALSE(it);
    EXPECT_EQ(I(Data::Coin), base_ + 36);
}

}  // namespace
