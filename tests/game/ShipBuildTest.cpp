// Building the ship: the part order the group names set, what OnBuild carries, the saved
// progress, the flight timing, and deliveries once the ship is complete.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Instantiate.h"
#include "game/base/Item.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/ship/ShipBuilder.h"
#include "tests/game/ShipFixture.h"
#include "tests/support/LogCapture.h"
#include "toolkit/Rnd.h"

namespace {

using engine::GameObject;
using namespace shipfixture;

// Records the hub's build events as text in the order they arrive, so tests can check both their
// content and their sequence. A test that needs saved progress sets it before the ship's first
// frame, because that is when the ship gathers its parts and reports its starting count.
class ShipBuild : public ShipGameTest {
protected:
    void SetUp() override {
        ShipGameTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the code below would run in a game that did not load.
        if (HasFatalFailure()) return;
        GameController::GamePorgress = 0;
        EventManager* hub = Singleton<EventManager>::Instance();
        hub->OnBuild.AddListener([this](std::array<int, 2> p) {
            log.push_back("build " + std::to_string(p[0]) + "/" + std::to_string(p[1]));
        });
        hub->OnBuildFinished.AddListener([this](Ship*) { log.push_back("finished"); });
        builder = GameObject::Create("Builder")->AddComponent<ShipBuilder>();
    }
    // The progress is static and outlives the fixture; a leftover value would make a later ship
    // start partly built.
    void TearDown() override {
        GameController::GamePorgress = 0;
        ShipGameTest::TearDown();
    }

    Item* NewItem(Vector3 at = {0, 1, -6}) {
        GameObject* go = GameObject::Create("Item");
        go->transform()->setPosition(at);
        return go->AddComponent<Item>();
    }
    std::vector<std::string> Names(const std::vector<engine::Transform*>& parts) {
        std::vector<std::string> out;
        for (auto* p : parts) out.push_back(p->gameObject()->name());
        return out;
    }

    ShipBuilder* builder = nullptr;
    std::vector<std::string> log;
};

TEST_F(ShipBuild, GroupNamesSetTheOrderWhateverTheirCaseAndParticleGroupsAreSkipped) {
    Ship* ship = NamedGroupsShip(2);
    game_->Frames(1);
    std::vector<std::string> expected = {"K1", "K2", "K0", "D1", "D2", "D0",
                                         "R1", "R2", "R3", "R0", "F0", "F1"};
    EXPECT_EQ(Names(ship->allParts), expected);
    for (auto* p : ship->allParts)
        EXPECT_FALSE(p->gameObject()->activeSelf()) << p->gameObject()->name();
    EXPECT_TRUE(ship->transform()->Find("Model/Wake_Particle/P0")->gameObject()->activeSelf())
        << "not a part";
    EXPECT_TRUE(ship->rb->isKinematic());
}

TEST_F(ShipBuild, FortyPartsOneEachReportProgressAndFinishOnTheLast) {
    Ship* ship = NamedGroupsShip(30);
    game_->Frames(1);
    ASSERT_EQ(ship->allPartCount, 40);
    // The ship reports once on its first frame, before any delivery: 30 filler parts plus the 10
    // named ones.
    ASSERT_EQ(log, std::vector<std::string>{"build 0/40"});
    // No frame runs between the delivery and the checks: progress is reported and saved at once,
    // while the item has yet to fly.
    builder->BuildItem(NewItem(), ship);
    EXPECT_EQ(log.back(), "build 1/40");
    EXPECT_EQ(ExtensionData::Get<int>(Data::GameProgress), 1);
    // 38 deliveries, which with the one above make 39 and leave a single part.
    for (int i = 1; i < 39; ++i) builder->BuildItem(NewItem(), ship);
    EXPECT_EQ(log.back(), "build 39/40");
    builder->BuildItem(NewItem(), ship);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "finished") << "raised before the last progress";
    EXPECT_EQ(log.back(), "build 40/40");
    EXPECT_EQ(std::count(log.begin(), log.end(), "finished"), 1);
}

TEST_F(ShipBuild, ThreePartsAnItemPopsThreeThenTheLastOneFinishes) {
    // 36 of 40 parts are already built, so 4 remain. At 3 parts an item, whole division makes that
    // 1 item, hence "build 0/1".
    GameController::GamePorgress = 36;
    Ship* ship = NamedGroupsShip(30);
    ship->ItemToPartRatio = 3;
    game_->Frames(1);
    ASSERT_EQ(ship->allPartCount, 4);
    EXPECT_EQ(log.back(), "build 0/1");
    builder->BuildItem(NewItem(), ship);
    EXPECT_EQ(ship->allParts.size(), 1u);
    // Saved progress counts parts, not items: 36 + 3. The reported progress counts items and
    // already reads 1/1 with one part left.
    EXPECT_EQ(ExtensionData::Get<int>(Data::GameProgress), 39);
    EXPECT_EQ(log.back(), "build 1/1");
    // Only one part is left for an item worth three. The delivery takes what there is, finishes
    // the ship, and the report stays at 1/1 instead of going to 2/1.
    builder->BuildItem(NewItem(), ship);
    EXPECT_TRUE(ship->allParts.empty());
    EXPECT_EQ(std::count(log.begin(), log.end(), "finished"), 1);
    EXPECT_EQ(log.back(), "build 1/1");
}

TEST_F(ShipBuild, SavedProgressShowsTheFirstPartsInBuildOrder) {
    GameController::GamePorgress = 10;
    Ship* ship = NamedGroupsShip(30);
    game_->Frames(1);
    EXPECT_EQ(ship->allPartCount, 30);
    EXPECT_EQ(log, std::vector<std::string>{"build 0/30"});
    for (const char* shown : {"Keel_HAVIRGA/K0", "Deck_jijig_zuils/D0", "Rails/R0"})
        EXPECT_TRUE(
            ship->transform()->Find(std::string("Model/") + shown)->gameObject()->activeSelf())
            << shown;
    EXPECT_FALSE(ship->transform()->Find("Model/Filler/F0")->gameObject()->activeSelf());
    EXPECT_EQ(ship->allParts.front()->gameObject()->name(), "F0");
    builder->BuildItem(NewItem(), ship);
    EXPECT_EQ(ExtensionData::Get<int>(Data::GameProgress), 11);
}

// A save whose ship is already whole (a run killed as its last part went in, or a save
// edited by hand): no delivery can finish it, so the finish comes once when the play starts,
// the launch follows as usual, and the save moves on to the next level.
class WholeShipInTheSave : public ShipBuild, public ::testing::WithParamInterface<int> {};

TEST_P(WholeShipInTheSave, FinishesOnceWhenThePlayStarts) {
    LogCapture warnings;
    const int level = GameController::Level;
    GameController::GamePorgress = GetParam();
    Ship* ship = NamedGroupsShip(30);
    game_->Frames(3);
    for (engine::Transform* p : ship->allParts) EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_TRUE(ship->allParts.empty()) << "every part shows";
    EXPECT_EQ(std::count(log.begin(), log.end(), "finished"), 0)
        << "not before the play: boarding then would be ignored";
    ASSERT_EQ(warnings.Count(engine::LogType::Warning), 1) << warnings.All();
    EXPECT_NE(warnings.All().find("GameProgress is " + std::to_string(GetParam())),
              std::string::npos)
        << warnings.All();
    EXPECT_NE(warnings.All().find("the whole ship of 40 parts"), std::string::npos)
        << warnings.All();

    game_->Tap();
    game_->Frames(30);
    EXPECT_EQ(std::count(log.begin(), log.end(), "finished"), 1);
    EXPECT_EQ(GameController::Level, level + 1);
    EXPECT_EQ(I(Data::Level), level + 1);
    EXPECT_EQ(I(Data::GameProgress), 0);
}

INSTANTIATE_TEST_SUITE_P(ShipBuild, WholeShipInTheSave, ::testing::Values(40, 41, 1000000));

TEST_F(ShipBuild, AFlightArcsOverAndShowsItsPartOnArrival) {
    Ship* ship = NamedGroupsShip(0);
    game_->Frames(1);
    Item* item = NewItem({0, 1, -6});
    engine::Transform* part = ship->allParts.front();
    builder->BuildItem(item, ship);
    float highest = 0;
    int frames = 0;
    // The limit of 60 frames turns a flight that never ends into a failed check instead of an
    // endless loop.
    while (item->gameObject()->activeSelf() && frames < 60) {
        EXPECT_FALSE(part->gameObject()->activeSelf()) << "hidden until the item arrives";
        highest = std::max(highest, item->transform()->position().y);
        game_->Frames(1);
        ++frames;
    }
    EXPECT_TRUE(part->gameObject()->activeSelf());
    EXPECT_GE(frames, 23) << "0.4 s at 60 frames a second";
    EXPECT_LE(frames, 26);
    // The part is K1, at height 5 + 1 = 6, and the item starts at 1. A straight path would never
    // pass 6, whereas the control point lies at 3.5 + 10 = 13.5.
    EXPECT_GT(highest, 6.0f) << "arcs up towards the control point 10 above the midpoint";
    EXPECT_NEAR(Vector3::Distance(item->transform()->position(), part->position()), 0, 0.1f);
    ASSERT_EQ(builder->builtParts().size(), 1u);
    EXPECT_EQ(builder->builtParts()[0].get(), part);
}

TEST_F(ShipBuild, QuickDeliveriesStretchTheFlightAndAPauseResetsIt) {
    struct Case {
        int framesBefore;  // since the previous delivery, at 60 frames a second
        float time;
    };
    // The cases share one builder, so each starts from the time the one before left. A gap of 29
    // frames (0.48 s) still adds 0.01, while 31 frames (0.52 s) goes back to 0.4: the limit lies
    // at about half a second.
    const Case cases[] = {{40, 0.4f}, {1, 0.41f}, {1, 0.42f}, {29, 0.43f}, {31, 0.4f}, {2, 0.41f}};
    for (const Case& c : cases) {
        game_->Frames(c.framesBefore);
        builder->Delay();
        EXPECT_NEAR(builder->time, c.time, 1e-5f) << "after " << c.framesBefore << " frames";
    }
}

TEST_F(ShipBuild, AnItemDeliveredAfterTheFinishFliesToAPartAlreadyShown) {
    // A late item may aim at one of several shown parts; the fixed seed makes the run repeatable.
    Rnd::Seed(19);
    Ship* ship = NamedGroupsShip(0);
    game_->Frames(1);
    for (int i = 0; i < 10; ++i) builder->BuildItem(NewItem(), ship);
    game_->Frames(60);
    ASSERT_EQ(builder->builtParts().size(), 10u);
    std::vector<engine::Transform*> before;
    for (auto& p : builder->builtParts()) before.push_back(p.get());

    Item* late = NewItem();
    builder->BuildItem(late, ship);
    // The extra item is not counted: the report stays at 10/10.
    EXPECT_EQ(log.back(), "build 10/10");
    game_->Frames(60);
    EXPECT_FALSE(late->gameObject()->activeSelf()) << "hidden on arrival";
    // The part aimed at is entered a second time, so this list can hold the same part twice.
    ASSERT_EQ(builder->builtParts().size(), 11u);
    engine::Transform* aimed = builder->builtParts().back().get();
    EXPECT_NE(std::find(before.begin(), before.end(), aimed), before.end());
    EXPECT_NEAR(Vector3::Distance(late->transform()->position(), aimed->position()), 0, 0.1f);
}

TEST_F(ShipBuild, WithNoPartToAimAtTheItemEndsInTheShipsRoot) {
    GameController::GamePorgress = 10;  // every part restored: nothing shown by this builder
    Ship* ship = NamedGroupsShip(0);
    game_->Frames(1);
    ASSERT_TRUE(ship->allParts.empty());
    Item* item = NewItem();
    builder->BuildItem(item, ship);
    game_->Frames(60);
    EXPECT_FALSE(item->gameObject()->activeSelf());
    EXPECT_TRUE(builder->builtParts().empty());
    EXPECT_NEAR(Vector3::Distance(item->transform()->position(), ship->transform()->position()), 0,
                0.1f);
}

TEST_F(ShipBuild, AMissingItemIsIgnored) {
    Ship* ship = NamedGroupsShip(0);
    game_->Frames(1);
    builder->BuildItem(nullptr, ship);
    EXPECT_EQ(ship->allParts.size(), 10u);
    // The single entry is the report from the ship's first frame; the null item raised no event
    // and used up no part.
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
