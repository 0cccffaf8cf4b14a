// Items dropped from their templates near the character on level 1's island: they fly onto
// the stack only once grounded, up to the capacity, into slots that form columns of 20; the
// full-stack warning follows what is in reach.
#include <gtest/gtest.h>

#include "PlayedIsland.h"
#include "engine/store/Store.h"
#include "game/data/ExtensionData.h"

namespace {

using gametest::PlayedIsland;

class ItemPickup : public PlayedIsland {
protected:
    // Frames until no item of the stack is still flying (or the time is up).
    void SettleStack() {
        for (int i = 0; i < 60; ++i) {
            bool flying = false;
            for (auto& it : inventory->items)
                flying = flying || (it && it->transform()->parent() != inventory->transform());
            if (!flying) return;
            Frames();
        }
    }
    size_t Stacked() const { return inventory->items.size(); }
    bool InStack(const Item* item) const {
        for (auto& it : inventory->items)
            if (it.get() == item) return true;
        return false;
    }
};

TEST(InventorySlots, ColumnsOfTwentyStepBack) {
    struct Case {
        int index;
        Vector3 slot;
    } cases[] = {{0, {0, 1, -0.5f}},
                 {1, {0, 1.25f, -0.5f}},
                 {19, {0, 5.75f, -0.5f}},
                 {20, {0, 1, -0.9f}},
                 {45, {0, 2.25f, -1.3f}}};
    for (const Case& c : cases) {
        const Vector3 s = Inventory::Slot(c.index);
        EXPECT_FLOAT_EQ(s.x, c.slot.x) << c.index;
        EXPECT_FLOAT_EQ(s.y, c.slot.y) << c.index;
        EXPECT_FLOAT_EQ(s.z, c.slot.z) << c.index;
    }
}

TEST_F(ItemPickup, AFallingItemInReachWaitsUntilItHasTouchedTheGround) {
    // Dropped straight onto the character's feet level, 1 unit to the side, from 2.5 up: it
    // falls through the reach of 2 before it lands.
    const Vector3 at = Feet() + Vector3{1, 2.5f, 0};
    Item* item = Drop("Wood", at);
    ASSERT_NE(item, nullptr);
    const float range = A::GS()->PLAYER_Range;
    bool fellThroughReach = false;
    for (int i = 0; i < 120 && !InStack(item); ++i) {
        Frames();
        const bool inReach = (item->transform()->position() - Feet()).magnitude() < range - 0.2f;
        if (!InStack(item) && inReach && !item->touchedGround) fellThroughReach = true;
        if (InStack(item)) {
            EXPECT_TRUE(item->touchedGround) << "frame " << i;
        }
    }
    EXPECT_TRUE(fellThroughReach) << "the test's drop passes through the reach while falling";
    ASSERT_TRUE(InStack(item)) << "picked once grounded";
    EXPECT_EQ(item->price, A::GS()->ItemSellPrice);
    EXPECT_TRUE(item->GetComponent<engine::Rigidbody>()->isKinematic()) << "only code moves it now";
    EXPECT_FALSE(item->GetComponent<engine::Collider>()->enabled());
    SettleStack();
    EXPECT_EQ(item->transform()->parent(), inventory->transform());
    const Vector3 local = item->transform()->localPosition();
    EXPECT_NEAR((local - Inventory::Slot(0)).magnitude(), 0, 1e-4f) << "in the bottom slot";
}

TEST_F(ItemPickup, WithOneSlotLeftTheFirstOfThreeIsPickedAndTheStackIsFullThatFrame) {
    ASSERT_EQ(A::GS()->PLAYER_Capacity, 10);
    LandThenBring(std::vector<std::string>(9, "Rock"));
    // LandThenBring runs no frame after placing the items, so this one is the first in which they
    // can be picked.
    Frames();
    ASSERT_EQ(Stacked(), 9u) << "nine in one frame: there was room for all";
    SettleStack();

    std::vector<Item*> three = LandThenBring({"Wood", "Metal", "Gold"});
    Frames();
    EXPECT_EQ(Stacked(), 10u);
    EXPECT_TRUE(InStack(three[0])) << "the first reported";
    EXPECT_FALSE(InStack(three[1]));
    EXPECT_FALSE(InStack(three[2]));
    EXPECT_TRUE(three[1]->GetComponent<engine::Collider>()->enabled()) << "left lying";
    // The whole list is compared, so a second warning or a "not full" in the same frame would fail
    // as well.
    EXPECT_EQ(HeardIn(frame), std::vector<std::string>{"full"});

    Frames(5);
    EXPECT_EQ(Stacked(), 10u);
    EXPECT_EQ(HeardIn(frame), std::vector<std::string>{"full"}) << "while the two lie in reach";
}

TEST_F(ItemPickup, WithNothingInReachTheStackReadsNotFullEvenWhenFull) {
    LandThenBring(std::vector<std::string>(10, "Wood"));
    Frames();
    ASSERT_EQ(Stacked(), 10u);
    // Once the ten have settled nothing is left lying nearby, and the event then depends on reach
    // rather than on the count.
    SettleStack();
    for (int i = 0; i < 5; ++i) {
        Frames();
        EXPECT_EQ(HeardIn(frame), std::vector<std::string>{"not full"}) << "frame " << frame;
    }
}

TEST_F(ItemPickup, TheStackGrowsIntoASecondColumnAfterTwenty) {
    ExtensionData::Set(Data::PlayerCap, 3);  // capacity 10 + 3 * 5
    Singleton<EventManager>::Instance()->OnPlayerUpgrade.Invoke();
    ASSERT_EQ(A::GS()->PLAYER_Capacity, 25);
    for (int batch = 0; batch < 3; ++batch) {
        LandThenBring(std::vector<std::string>(7, "Gold"));
        Frames();
    }
    SettleStack();
    ASSERT_EQ(Stacked(), 21u);
    for (int i : {0, 19, 20}) {
        Item* it = inventory->items[size_t(i)].get();
        EXPECT_EQ(it->transform()->parent(), inventory->transform()) << i;
        EXPECT_NEAR((it->transform()->localPosition() - Inventory::Slot(i)).magnitude(), 0, 1e-4f)
            << i;
    }
    // On the back: behind the character, whichever way it faces.
    const Vector3 top = inventory->items[19]->transform()->position();
    EXPECT_LT(Vector3::Dot(top - Feet(), player->transform()->forward()), -0.3f);
}

}  // namespace
