// The persistent keys: defaults, encodings in the store, and the vector and colour texts.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <locale>

#include "GameTestKit.h"
#include "engine/store/Store.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/flow/GameController.h"
#include "tests/support/LogCapture.h"

using engine::Store;
using engine::StoreType;
using gametest::TempDir;

namespace {

// Each test gets its own temporary directory and so starts with no stored keys. The directory is a
// member, so it exists before SetUp opens the store in it and is destroyed after TearDown has
// closed the store.
class DataStore : public gametest::QuietLog {
protected:
    void SetUp() override {
        QuietLog::SetUp();
        Store::OpenMain(dir_.path());
    }
    void TearDown() override {
        Store::CloseMain();
        QuietLog::TearDown();
    }
    TempDir dir_;
};

// Looks through the raw entries instead of calling a getter, because a getter with a fallback
// can't tell an absent key from a stored one. No value means that nothing was written under that
// key.
std::optional<StoreType> TypeOf(const char* key) {
    for (const auto& e : Store::Main().Entries())
        if (e.key == key) return e.type();
    return std::nullopt;
}

}  // namespace

TEST_F(DataStore, FreshInstallReadsEveryDefault) {
    EXPECT_EQ(I(Data::Coin), 90);
    EXPECT_EQ(I(Data::Level), 1);
    EXPECT_EQ(I(Data::PlayerSpeedLvl), 1);
    EXPECT_EQ(I(Data::LevelIdx), -1);
    EXPECT_EQ(I(Data::FloorIdx), 1);
    EXPECT_EQ(I(Data::MachineLevel), 1);
    EXPECT_EQ(I(Data::AxeLevel), 0);
    EXPECT_TRUE(B(Data::IsWin));
    EXPECT_TRUE(B(Data::IsVibration));
    EXPECT_EQ(Str(Data::PlayerName), "Player");
    EXPECT_EQ(F(Data::Best), 0.0f);
    EXPECT_TRUE(Store::Main().Entries().empty()) << "reading writes nothing";
}

TEST_F(DataStore, DefaultsTableHoldsTheNineteenKeysInOrder) {
    const auto& table = GameController::Datas();
    ASSERT_EQ(table.size(), size_t(kDataCount));
    int i = 0;
    // With the size check above, this proves that the keys run from 0 to kDataCount - 1 without a
    // gap and that the table iterates in that order.
    for (const auto& [key, value] : table) EXPECT_EQ(int(key), i++);
}

TEST_F(DataStore, BoolsAreStoredAsOneOrZeroAndOnlyOneReadsTrue) {
    ExtensionData::Set(Data::IsWin, false);
    // The fallback of -1 tells a stored 0 from a missing key: had Set written nothing, this would
    // read -1.
    EXPECT_EQ(Store::Main().GetInt("IsWin", -1), 0);
    EXPECT_FALSE(B(Data::IsWin));
    ExtensionData::Set(Data::IsWin, true);
    EXPECT_EQ(Store::Main().GetInt("IsWin", -1), 1);

    // These values bypass Set. A plain nonzero test would read 2 and -1 as true, so the getter has
    // to compare with 1.
    for (int stored : {2, -1, 0}) {
        Store::Main().SetInt("IsWin", stored);
        EXPECT_FALSE(B(Data::IsWin)) << stored;
    }
}

TEST_F(DataStore, EachKeyIsStoredUnderItsNameInItsType) {
    ExtensionData::Set(Data::Coin, 120);
    EXPECT_EQ(I(Data::Coin), 120) << "read back at once";
    ExtensionData::Set(Data::Score, 2.5f);
    ExtensionData::Set(Data::PlayerName, std::string("Ahab"));
    ExtensionData::Set(Data::IsVibration, false);

    EXPECT_EQ(TypeOf("Coin"), StoreType::Int);
    EXPECT_EQ(TypeOf("Score"), StoreType::Float);
    EXPECT_EQ(TypeOf("PlayerName"), StoreType::String);
    EXPECT_EQ(TypeOf("IsVibration"), StoreType::Int);
    // Reading through the store with the literal key name checks the name and the encoding
    // independently of the F and Str helpers. The fallbacks differ from the expected values, so a
    // missing key fails.
    EXPECT_EQ(Store::Main().GetFloat("Score", 0), 2.5f);
    EXPECT_EQ(Store::Main().GetString("PlayerName", ""), "Ahab");
}

TEST_F(DataStore, NumbersAreConvertedToTheKeysTypeAndOtherMismatchesWriteNothing) {
    ExtensionData::Set(Data::Score, 3);  // an int for a float key
    EXPECT_EQ(TypeOf("Score"), StoreType::Float);
    EXPECT_EQ(F(Data::Score), 3.0f);
    ExtensionData::Set(Data::Coin, std::string("lots"));
    EXPECT_FALSE(TypeOf("Coin").has_value());
    ExtensionData::Set(Data(99), 5);  // not a key
    // The one entry is Score. The count therefore shows that neither the string for Coin nor the
    // unknown key 99 left anything behind.
    EXPECT_EQ(Store::Main().Entries().size(), 1u);
}

// At start the game reads these keys; a stored value it cannot play (no island below level 1,
// a counter that would wrap, prices and capacities from negative levels) must read as the
// nearest playable one, be stored back and be reported once, naming the key and both values.
TEST_F(DataStore, UnplayableValuesAreMendedStoredBackAndReportedOnce) {
    constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Case {
        Data key;
        int stored, reads;
    };
    const Case cases[] = {
        {Data::Level, 0, 1},
        {Data::Level, -1, 1},
        {Data::Level, kMin, 1},
        {Data::Level, kMax, GameController::kMaxLevel},
        {Data::Level, GameController::kMaxLevel, GameController::kMaxLevel},
        {Data::Level, 7, 7},
        {Data::Coin, -5, 0},
        {Data::Coin, kMin, 0},
        {Data::Coin, kMax, kMax},
        {Data::AxeLevel, -1, 0},
        {Data::PlayerCap, kMin, 0},
        {Data::PlayerSpeedLvl, -2, 0},
        {Data::PlayerSpeedLvl, 0, 0},
        {Data::LevelIdx, -1, -1},  // not every negative is wrong: "none drawn yet"
        {Data::GameProgress, 12, 12},
    };
    LogCapture log;
    for (const Case& c : cases) {
        const std::string name(DataName(c.key));
        const std::string what = name + " " + std::to_string(c.stored);
        log.Clear();
        Store::Main().SetInt(name, c.stored);
        EXPECT_EQ(I(c.key), c.reads) << what;
        EXPECT_EQ(Store::Main().GetInt(name, 12345), c.reads) << what << ": stored back";
        EXPECT_EQ(I(c.key), c.reads) << what;
        if (c.stored == c.reads) {
            EXPECT_EQ(log.Count(engine::LogType::Warning), 0) << what << "\n" << log.All();
            continue;
        }
        ASSERT_EQ(log.Count(engine::LogType::Warning), 1) << what << "\n" << log.All();
        for (const std::string& part : {name, std::to_string(c.stored), std::to_string(c.reads)})
            EXPECT_NE(log.All().find(part), std::string::npos) << what << ": " << part << " in\n"
                                                               << log.All();
    }
}

struct Vec3Case {
    const char* text;
    Vector3 want;
};

// GoogleTest finds this by argument type and uses it to print the parameter. Without it the
// parameter would be shown as raw bytes.
void PrintTo(const Vec3Case& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class Vector3Text : public ::testing::TestWithParam<Vec3Case> {};

TEST_P(Vector3Text, Parses) {
    Vector3 v = ExtensionTypeCast::V3(GetParam().text);
    EXPECT_EQ(v.x, GetParam().want.x);
    EXPECT_EQ(v.y, GetParam().want.y);
    EXPECT_EQ(v.z, GetParam().want.z);
}

INSTANTIATE_TEST_SUITE_P(
    Pieces, Vector3Text,
    ::testing::Values(Vec3Case{"(1.5, -2)", {1.5f, -2, 0}},    // missing piece
                      Vec3Case{"1, 2, 3", {1, 2, 3}},          // no parentheses
                      Vec3Case{"(1, 2, 3, 4, 5)", {1, 2, 3}},  // surplus pieces
                      Vec3Case{"( 0.25 ,2e3,  +7 )", {0.25f, 2000, 7}}, Vec3Case{"", {0, 0, 0}},
                      Vec3Case{"(1, x, 3)", {1, 0, 3}},   // not a number
                      Vec3Case{"(1, 2, 3", {0, 2, 3}}));  // "(" alone stays

TEST(VectorText, IntegerVectorsTakeIntegerPieces) {
    Vector2Int a = ExtensionTypeCast::V2I("(3, -4)");
    EXPECT_EQ(a.x, 3);
    EXPECT_EQ(a.y, -4);
    Vector3Int b = ExtensionTypeCast::V3I("(7)");
    EXPECT_EQ(b.x, 7);
    EXPECT_EQ(b.y, 0);
    EXPECT_EQ(b.z, 0);
    EXPECT_EQ(ExtensionTypeCast::V2I("(1.5, 2)").x, 0) << "a fraction is not an integer";
}

TEST(VectorText, WritesWithADecimalPointAndReadsBackExactly) {
    EXPECT_EQ(Str(Vector3{1, 2.5f, -0.1f}), "(1.0, 2.5, -0.1)");
    EXPECT_EQ(Str(Vector2Int{3, -4}), "(3, -4)");
    EXPECT_EQ(Str(Vector4{0, 1, 2, 3}), "(0.0, 1.0, 2.0, 3.0)");
    for (Vector3 v :
         {Vector3{0.1f, 1e-7f, 3.4e38f}, Vector3{-123.456f, 16777217.0f, 1.0f / 3.0f}}) {
        Vector3 back = ExtensionTypeCast::V3(Str(v));
        EXPECT_EQ(back.x, v.x);
        EXPECT_EQ(back.y, v.y);
        EXPECT_EQ(back.z, v.z);
    }
}

TEST(VectorText, ColourTextHasThreeDecimals) {
    // Three decimals make colour text lossy, unlike vector text: 0.0626 is written as 0.063, and
    // reading that back gives 0.063.
    Color c{1, 0.5f, 0.25f, 0.0626f};
    EXPECT_EQ(Str(c), "RGBA(1.000, 0.500, 0.250, 0.063)");
    Color back = ExtensionTypeCast::Col("RGBA(1.000, 0.500, 0.250, 0.063)");
    EXPECT_FLOAT_EQ(back.r, 1);
    EXPECT_FLOAT_EQ(back.g, 0.5f);
    EXPECT_FLOAT_EQ(back.b, 0.25f);
    EXPECT_FLOAT_EQ(back.a, 0.063f);
    Color partial = ExtensionTypeCast::Col("RGBA(0.5)");
    EXPECT_EQ(partial.g, 0);
    EXPECT_EQ(partial.a, 0) << "a missing piece is 0, alpha too";
}

namespace {
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};
}  // namespace

TEST(VectorText, IgnoresTheLocale) {
    // The locale owns the facet and deletes it, so the plain new needs no matching delete. The
    // former global locale is kept for restoring.
    std::locale old = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::string v = Str(Vector2{1.5f, -0.25f});
    std::string c = Str(Color{0.5f, 0.5f, 0.5f, 1});
    Vector2 back = ExtensionTypeCast::V2("(1.5, -0.25)");
    // Restored before the checks, so that failure messages and later tests do not run with a
    // decimal comma.
    std::locale::global(old);
    EXPECT_EQ(v, "(1.5, -0.25)");
    EXPECT_EQ(c, "RGBA(0.500, 0.500, 0.500, 1.000)");
    EXPECT_EQ(back.x, 1.5f);
    EXPECT_EQ(back.y, -0.25f);
}
