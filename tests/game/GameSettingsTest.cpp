// Tuning: stats and prices from the saved upgrade levels.
#include <gtest/gtest.h>

#include <limits>

#include "GameTestKit.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/A.h"
#include "game/data/ExtensionData.h"

using engine::TypeRegistry;
using gametest::Game;
using gametest::MainScene;
using gametest::TempDir;

namespace {

// Boots a game over a temporary data directory, writes upgrade levels into the saved data, has the
// settings recompute, and compares the stats and prices with worked values. In the fixture tests
// Start comes first, because Levels and the direct reads go through the gs_ pointer it fills after
// one frame. A table of level pairs drives the parameterised test, while the static price function
// is checked without a game. One test lets the hub's upgrade event cause the recompute, and the
// last one plays the scene from content instead of the one built in code.
class Tuning : public gametest::QuietLog {
protected:
    void Start(bool shippedScene = false) {
        game_ = std::make_unique<Game>(dir_.path(), shippedScene ? nullptr : &scene_);
        ASSERT_TRUE(game_->Load());
        game_->Frames(1);
        gs_ = A::GS();
    }
    void TearDown() override {
        game_.reset();
        QuietLog::TearDown();
    }
    // The arguments are upgrade levels, not stats: a cap of 1 leads to a capacity of 15. All three
    // are stored before the single UpdateStats, so the stats come from one consistent set.
    void Levels(int speed, int cap, int axe) {
        ExtensionData::Set(Data::PlayerSpeedLvl, speed);
        ExtensionData::Set(Data::PlayerCap, cap);
        ExtensionData::Set(Data::AxeLevel, axe);
        gs_->UpdateStats();
    }

    TempDir dir_;
    MainScene scene_;
    std::unique_ptr<Game> game_;
    GameSettings* gs_ = nullptr;
};

// The expected numbers follow simple rules: speed is 0.2 + 0.1 * level, its price 15 * 2^level,
// capacity 10 + 5 * level, its price 100 * 2^level. Speed level 3 with capacity level 2 thus gives
// 0.5, 120, 20 and 400.
struct StatCase {
    int speedLevel, capLevel;
    float speed;
    int speedPrice, capacity, capacityPrice;
};

void PrintTo(const StatCase& c, std::ostream* os) {
    *os << "speed level " << c.speedLevel << ", capacity level " << c.capLevel;
}

class DefaultTuning : public Tuning, public ::testing::WithParamInterface<StatCase> {};

TEST_P(DefaultTuning, GivesTheStatsAndPrices) {
    const StatCase& c = GetParam();
    Start();
    Levels(c.speedLevel, c.capLevel, 0);
    EXPECT_FLOAT_EQ(gs_->PLAYER_Speed, c.speed);
    EXPECT_EQ(gs_->PLAYER_SpeedPrice, c.speedPrice);
    EXPECT_EQ(gs_->PLAYER_Capacity, c.capacity);
    EXPECT_EQ(gs_->PLAYER_CapacityPrice, c.capacityPrice);
    EXPECT_FLOAT_EQ(gs_->Player_AttackSpeed, 1 + 0.1f * float(c.speedLevel));
    EXPECT_EQ(gs_->ItemSellPrice, 11) << "level 1";
}

INSTANTIATE_TEST_SUITE_P(Levels, DefaultTuning,
                         ::testing::Values(StatCase{1, 0, 0.3f, 30, 10, 100},
                                           StatCase{2, 1, 0.4f, 60, 15, 200},
                                           StatCase{3, 2, 0.5f, 120, 20, 400},
                                           StatCase{0, 0, 0.2f, 15, 10, 100}));

}  // namespace

// No level is written here, yet the numbers equal those of speed level 1 and capacity level 0, so
// an empty store has to read as that pair.
TEST_F(Tuning, FreshDataGivesTheFirstLevelsStats) {
    Start();
    EXPECT_FLOAT_EQ(gs_->PLAYER_Speed, 0.3f);
    EXPECT_EQ(gs_->PLAYER_SpeedPrice, 30);
    EXPECT_EQ(gs_->PLAYER_Capacity, 10);
    EXPECT_EQ(gs_->PLAYER_CapacityPrice, 100);
}

TEST_F(Tuning, FractionalPricesAreTruncatedAndAFactorOfOneKeepsThePrice) {
    Start();
    // The field is changed by name on the live object and takes effect at the next UpdateStats,
    // inside Levels.
    ASSERT_TRUE(TypeRegistry::SetField(*gs_, "PLAYER_SpeedPrice_MultiplierPerLevel", 1.5f));
    Levels(1, 0, 0);
    EXPECT_EQ(gs_->PLAYER_SpeedPrice, 22) << "1.5 * 15 = 22.5";
    Levels(2, 0, 0);
    EXPECT_EQ(gs_->PLAYER_SpeedPrice, 33) << "2.25 * 15 = 33.75";

    ASSERT_TRUE(TypeRegistry::SetField(*gs_, "PLAYER_CapacityPrice_MultiplierPerLevel", 1.0f));
    for (int level : {0, 1, 7, 100}) {
        Levels(1, level, 0);
        EXPECT_EQ(gs_->PLAYER_CapacityPrice, 100) << level;
    }
}

TEST(TuningPrice, APriceBeyondTheIntRangeStaysUnaffordable) {
    constexpr int kMax = std::numeric_limits<int>::max();
    EXPECT_EQ(GameSettings::Price(2, 27, 15), 2013265920);  // 2^27 * 15 still fits
    // 2^28 * 15 is 4026531840, above the int maximum of 2147483647. Converting such a float
    // straight to int is undefined in C++, so the result must be clamped first.
    EXPECT_EQ(GameSettings::Price(2, 28, 15), kMax);
    EXPECT_EQ(GameSettings::Price(2, 100, 15), kMax);
    EXPECT_EQ(GameSettings::Price(2, 200, 15), kMax) << "float infinity";
    EXPECT_EQ(GameSettings::Price(2, 40, -15), std::numeric_limits<int>::min());
    EXPECT_EQ(GameSettings::Price(-1, 1, 5), -5) << "toward zero, sign kept";
}

TEST_F(Tuning, AnUpgradeRecomputesBeforeTheStatsEventIsDelivered) {
    Start();
    EventManager* hub = Singleton<EventManager>::Instance();
    int capacity = -1, price = -1;
    hub->OnStatsCalculated.AddListener([&] {
        capacity = gs_->PLAYER_Capacity;
        price = gs_->PLAYER_CapacityPrice;
    });
    ExtensionData::Set(Data::PlayerCap, 1);  // what the shop does, then it raises the upgrade
    // Only the store has changed so far, so the event itself must trigger the recompute before
    // this listener runs. The checks below also rely on delivery happening inside Invoke.
    hub->OnPlayerUpgrade.Invoke();
    EXPECT_EQ(capacity, 15);
    EXPECT_EQ(price, 200);
}

TEST_F(Tuning, TheSellPriceFollowsTheLevel) {
    Start();
    ExtensionData::Set(Data::Level, 5);
    gs_->UpdateStats();
    EXPECT_EQ(gs_->ItemSellPrice, 15);
}

TEST_F(Tuning, TheShippedAxeTuningStaysMeaningfulUpToTheShopsLastLevel) {
    Start(/*shippedScene=*/true);
    constexpr int kMaxLevel = 100;  // the shop's default highest buyable level
    int lastPrice = 0;
    float lastRange = 0, lastDamage = 0, lastSize = 0;
    for (int level = 0; level <= kMaxLevel + 1; ++level) {
        Levels(1, 0, level);
        ASSERT_GT(gs_->PLAYER_AxePrice, lastPrice) << "level " << level;
        // The int maximum is what Price returns once it clamps, so staying below it shows that the
        // price is still a real one.
        ASSERT_LT(gs_->PLAYER_AxePrice, std::numeric_limits<int>::max()) << "level " << level;
        ASSERT_GT(gs_->PLAYER_Range, lastRange) << "level " << level;
        ASSERT_GT(gs_->Player_Damage, lastDamage) << "level " << level;
        ASSERT_GT(gs_->AxeSize, lastSize) << "level " << level;
        lastPrice = gs_->PLAYER_AxePrice;
        lastRange = gs_->PLAYER_Range;
        lastDamage = gs_->Player_Damage;
        lastSize = gs_->AxeSize;
    }
}
