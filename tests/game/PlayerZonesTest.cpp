// The character standing in the island's zones with a mixed stack: which item each zone takes,
// one per physics step, and how the rest is re-laid; a finished ship takes everything.
#include <gtest/gtest.h>

#include "PlayedIsland.h"

namespace {

using gametest::PlayedIsland;

class PlayerZones : public PlayedIsland {
protected:
    // A stack of the given kinds, bottom first, settled on the back.
    std::vector<Item*> Carry(const std::vector<std::string>& kinds) {
        std::vector<Item*> items = LandThenBring(kinds);
        Frames(40);
        EXPECT_EQ(inventory->items.size(), kinds.size());
        return items;
    }
    // The stack as kinds, bottom first: "WGWG".
    std::string Stack() const {
        std::string s;
        for (auto& it : inventory->items) s += it->type == ItemType::Gold ? 'G' : 'W';
        return s;
    }
    void StandIn(const std::string& tag) {
        for (engine::Collider* c : A::FOsOT<engine::Collider>())
            if (c->CompareTag(tag)) {
                const Vector3 p = c->transform()->position();
                body->setPosition({p.x, GroundY(p.x, p.z), p.z});
                return;
            }
        ADD_FAILURE() << "no zone tagged " << tag;
    }
    // The stack after every change, over `frames` frames.
    std::vector<std::string> Watch(int frames) {
        std::vector<std::string> seen{Stack()};
        for (int i = 0; i < frames; ++i) {
            Frames();
            if (Stack() != seen.back()) seen.push_back(Stack());
        }
        return seen;
    }
    void ExpectRelaid() {
        for (size_t i = 0; i < inventory->items.size(); ++i)
            EXPECT_NEAR(
                (inventory->items[i]->transform()->localPosition() - Inventory::Slot(int(i)))
                    .magnitude(),
                0, 1e-4f)
                << "slot " << i;
    }
};

TEST_F(PlayerZones, TheBuildZoneTakesTheTopmostNonGoldOnePerStepAndNeverGold) {
    std::vector<Item*> items = Carry({"Wood", "Gold", "Rock", "Gold"});
    ASSERT_EQ(Stack(), "WGWG");
    StandIn("Build");
    EXPECT_EQ(Watch(40), (std::vector<std::string>{"WGWG", "WGG", "GG"}))
        << "the rock (index 2), then the wood; the gold stays";
    ExpectRelaid();
    EXPECT_EQ(items[2]->transform()->parent(), nullptr) << "taken off the back";
    EXPECT_EQ(inventory->items[1].get(), items[3]);
}

TEST_F(PlayerZones, TheSellZoneTakesTheLowestGoldOnePerStep) {
    std::vector<Item*> items = Carry({"Wood", "Gold", "Metal", "Gold"});
    engine::Ref<Item> firstGold = items[1];
    StandIn("Sell");
    EXPECT_EQ(Watch(40), (std::vector<std::string>{"WGWG", "WWG", "WW"}))
        << "gold at index 1 first";
    ExpectRelaid();
    EXPECT_FALSE(firstGold) << "sold: it flew to the seller and is gone";
    EXPECT_EQ(inventory->items[1].get(), items[2]) << "the metal moved down into slot 1";
}

TEST_F(PlayerZones, OnlyGoldInTheBuildZoneStaysPut) {
    Carry({"Gold", "Gold"});
    std::vector<Vector3> before;
    for (auto& it : inventory->items) before.push_back(it->transform()->localPosition());
    StandIn("Build");
    EXPECT_EQ(Watch(30), std::vector<std::string>{"GG"});
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR((inventory->items[i]->transform()->localPosition() - before[i]).magnitude(), 0,
                    1e-5f);
}

TEST_F(PlayerZones, WithNoShipOnTheLevelTheBuildZoneTakesNothing) {
    std::vector<Item*> items = Carry({"Wood", "Rock"});
    Ship* ship = TheShip();
    ASSERT_NE(ship, nullptr);
    engine::Destroy(ship->gameObject());
    Frames();
    ASSERT_EQ(player->CurrentShip(), nullptr);
    StandIn("Build");
    EXPECT_EQ(Watch(30), std::vector<std::string>{"WW"});
    for (Item* it : items)
        EXPECT_EQ(it->transform()->parent(), inventory->transform()) << "still on the back";
    ExpectRelaid();
}

// Walking into a zone while a freshly picked item still flies onto the back: the re-lay leaves
// it to its flight, which heads straight for the back every frame and ends in the slot its
// index has by then.
TEST_F(PlayerZones, AnItemFlyingInWhileTheZoneTakesOneLandsWithoutAGap) {
    std::vector<Item*> held = Carry({"Gold", "Wood"});
    Item* flying = LandThenBring({"Wood"})[0];
    Frames();
    ASSERT_EQ(Stack(), "GWW");
    ASSERT_NE(flying->transform()->parent(), inventory->transform()) << "still in the air";
    StandIn("Sell");
    for (int i = 0; i < 40; ++i) {
        const Vector3 from = flying->transform()->position();
        const Vector3 target = inventory->transform()->position() + Vector3::up();
        Frames();
        if (flying->transform()->parent() == inventory->transform()) break;
        const Vector3 step = flying->transform()->position() - from, wanted = target - from;
        EXPECT_GT(Vector3::Dot(step, wanted), 0.999f * step.magnitude() * wanted.magnitude())
            << "frame " << i << ": straight on towards the back";
    }
    EXPECT_EQ(Stack(), "WW") << "the gold went";
    EXPECT_EQ(held[0]->transform()->parent(), nullptr);
    EXPECT_EQ(flying->transform()->parent(), inventory->transform());
    ExpectRelaid();
}

TEST_F(PlayerZones, AFinishedShipTakesTheWholeStackGoldIncluded) {
    Carry({"Wood", "Gold", "Rock"});
    Ship* ship = TheShip();
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(player->CurrentShip(), ship) << "announced when the level spawned it";
    Singleton<EventManager>::Instance()->OnBuildFinished.Invoke(ship);
    EXPECT_EQ(Stack(), "") << "at once, not one per step";
}

}  // namespace
