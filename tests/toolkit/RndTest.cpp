/*
 * Checks the random helpers by drawing many times and looking at the whole set of results: which
 * values turn up, where the ends lie and how often a choice falls. All draws depend on the state
 * that Rnd::Seed sets, so the fixture reseeds before each test and a result doesn't depend on
 * which tests ran earlier. Set comparisons prove both that nothing unwanted appears and that
 * nothing is left out. Frequency checks use margins several standard deviations wide, so a change
 * in the number or order of draws should seldom upset them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "Expect.h"
#include "toolkit/Rnd.h"

namespace {

// Every test here draws, so every test starts from its own fixed seed.
class RndTest : public ::testing::Test {
protected:
    void SetUp() override { Rnd::Seed(20240611); }
};

enum class Kind { Wood, Rock, Metal, Gold };

}  // namespace

TEST_F(RndTest, SeedMakesRunsRepeatable) {
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(Rnd::Val());
    Rnd::Seed(20240611);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Rnd::Val(), first[i]);
    Rnd::Seed(7);
    int same = 0;
    for (int i = 0; i < 20; ++i) same += Rnd::Val() == first[i];
    // Different seeds may still agree on a draw by chance, so up to two matches are let through.
    EXPECT_LT(same, 3);
}

TEST_F(RndTest, IntegerRangesExcludeTheUpperBound) {
    struct Case {
        int a, b;
        std::set<int> want;  // every value that must appear, and nothing else
    };
    // The first bound is included and the second excluded, whichever is larger: (5, 2) gives 5, 4
    // and 3 but not 2. Equal bounds give that one value.
    for (const Case& c : std::vector<Case>{{-1, 2, {-1, 0, 1}},
                                           {0, 1, {0}},
                                           {5, 5, {5}},
                                           {5, 2, {3, 4, 5}},  // reversed: the mirror image
                                           {-3, -1, {-3, -2}}}) {
        std::set<int> seen;
        // With at most three possible values, the chance that 400 draws miss one is about
        // (2/3)^400, so a missing value means a real change in the range.
        for (int i = 0; i < 400; ++i) seen.insert(Rnd::Rng(c.a, c.b));
        EXPECT_EQ(seen, c.want) << c.a << " " << c.b;
    }
    std::set<int> in, inReversed, val1i, vali, sign;
    for (int i = 0; i < 400; ++i) {
        in.insert(Rnd::RngIn(1, 3));
        inReversed.insert(Rnd::RngIn(3, 1));
        val1i.insert(Rnd::Val1I());
        vali.insert(Rnd::ValI());
        sign.insert(Rnd::Sign());
    }
    EXPECT_EQ(in, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(inReversed, (std::set<int>{1, 2, 3}));
    EXPECT_EQ(val1i, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(vali, (std::set<int>{0, 1}));
    EXPECT_EQ(sign, (std::set<int>{-1, 1}));
}

TEST_F(RndTest, IntegerRangeCoversTheWholeIntRange) {
    bool low = false, high = false;
    for (int i = 0; i < 200; ++i) {
        // The width of this range is 2^32 - 1, which doesn't fit an int, so a width computed in
        // int would overflow. About a quarter of the draws should fall beyond each of the two
        // limits below.
        int v = Rnd::Rng(INT_MIN, INT_MAX);
        EXPECT_NE(v, INT_MAX);
        low |= v < -1000000000;
        high |= v > 1000000000;
    }
    EXPECT_TRUE(low && high);
}

TEST_F(RndTest, FloatDrawsStayInsideBothEnds) {
    EXPECT_EQ(Rnd::Rng(2.0f, 2.0f), 2.0f);
    float lo = 10, hi = -10, sum = 0;
    for (int i = 0; i < 20000; ++i) {
        float v = Rnd::Val();
        // 16777216 is 2^24, and multiplying a float by a power of two only shifts its exponent, so
        // the product is exact and floor leaves it alone just when the draw lies on that grid.
        EXPECT_EQ(v * 16777216.0f, std::floor(v * 16777216.0f));  // a multiple of 2^-24
        sum += v;
        // Reversed bounds are accepted for floats as well; the results still lie between 1 and 3.
        float r = Rnd::Rng(3.0f, 1.0f);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
        float w = Rnd::Rng(0.1f, 0.3f);
        EXPECT_GE(w, 0.1f);
        EXPECT_LE(w, 0.3f);
        float a = Rnd::Ang();
        EXPECT_GE(a, 0.0f);
        EXPECT_LE(a, 360.0f);
        float s = Rnd::Val1();
        EXPECT_GE(s, -1.0f);
        EXPECT_LE(s, 1.0f);
    }
    // The mean of 20000 even draws has a standard deviation of about 0.002, so the margin is
    // roughly ten of them.
    EXPECT_NEAR(sum / 20000, 0.5f, 0.02f);
    EXPECT_GE(lo, 1.0f);
    EXPECT_LE(hi, 3.0f);
    // 0.001 is 1/2000 of the width, so about ten draws should land this close to each end.
    EXPECT_LT(lo, 1.001f);
    EXPECT_GT(hi, 2.999f);
    static_assert(std::is_same_v<decltype(Rnd::Rng(0, 1.5f)), float>);  // any float: float form
}

TEST_F(RndTest, IdxAvoidsTheGivenIndex) {
    // A list of one has nothing else to offer, so index 0 comes back even when it is the one to
    // avoid. An empty list gives 0 too, so callers must check for emptiness before using the
    // result.
    EXPECT_EQ(Rnd::Idx(1, 0), 0);
    EXPECT_EQ(Rnd::Idx(0, 5), 0);
    EXPECT_EQ(Rnd::Idx(1, -1), 0);
    struct Case {
        int n, i;
        std::set<int> want;
    };
    // For n = 3 and i = -1 the avoided index is 2, which leaves 0 and 1; i = 7 matches no index,
    // so all three remain.
    for (const Case& c : std::vector<Case>{{2, 0, {1}},
                                           {2, 1, {0}},
                                           {3, -1, {0, 1}},  // negative: the last index
                                           {5, 2, {0, 1, 3, 4}},
                                           {3, 7, {0, 1, 2}}}) {  // outside: nothing excluded
        std::set<int> seen;
        for (int k = 0; k < 300; ++k) seen.insert(Rnd::Idx(c.n, c.i));
        EXPECT_EQ(seen, c.want) << c.n << " " << c.i;
    }
}

TEST_F(RndTest, ListDrawsDistinctValuesUpToTheCountAndRepeatsBeyond) {
    const std::vector<std::string> lis{"a", "b", "c", "d", "e"};
    for (int n : {1, 3, 5}) {
        for (int round = 0; round < 50; ++round) {
            std::vector<std::string> got = Rnd::List(lis, n);
            // ASSERT leaves the test at once, since the checks below mean little with the wrong
            // number of values.
            ASSERT_EQ(int(got.size()), n);
            std::set<std::string> distinct(got.begin(), got.end());
            EXPECT_EQ(int(distinct.size()), n) << "no repeats while the list has enough";
            for (const auto& g : got) EXPECT_NE(std::find(lis.begin(), lis.end(), g), lis.end());
        }
    }
    std::set<std::vector<std::string>> orders;
    for (int round = 0; round < 200; ++round) orders.insert(Rnd::List(lis, 5));
    // Five elements have 120 orders, so 200 shuffles should show far more than 20 of them.
    EXPECT_GT(orders.size(), 20u);  // n == count gives shuffled orders, not one fixed one

    std::vector<std::string> many = Rnd::List(lis, 12);
    ASSERT_EQ(many.size(), 12u);
    std::set<std::string> distinct(many.begin(), many.end());
    // Twelve values taken from five must repeat; the loop below confirms that the extra ones also
    // come from the list.
    EXPECT_LT(distinct.size(), 12u);
    for (const auto& g : many) EXPECT_NE(std::find(lis.begin(), lis.end(), g), lis.end());

    EXPECT_TRUE(Rnd::List(lis, 0).empty());
    EXPECT_TRUE(Rnd::List(lis, -3).empty());
}

TEST_F(RndTest, ListStopsWhenDistinctValuesRunOut) {
    // Distinctness goes by value and not by position: four elements but two different values, so
    // asking for 3 yields just 1 and 2.
    const std::vector<int> lis{1, 1, 1, 2};
    for (int round = 0; round < 50; ++round) {
        std::vector<int> got = Rnd::List(lis, 3);
        // The draw order is random, so the result is sorted before it is compared.
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, (std::vector<int>{1, 2}));
    }
    EXPECT_EQ(Rnd::List(lis, 2).size(), 2u);
}

TEST_F(RndTest, SingleElementAndEnums) {
    const std::vector<int> lis{4, 8, 15};
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) seen.insert(Rnd::List(lis));
    EXPECT_EQ(seen, (std::set<int>(lis.begin(), lis.end())));
    // An empty list has no element to return, so both the single draw and the counted one throw.
    EXPECT_THROW(Rnd::List(std::vector<int>{}), std::out_of_range);
    EXPECT_THROW(Rnd::List(std::vector<int>{}, 2), std::out_of_range);
    EXPECT_EQ(Rnd::List({7}), 7);

    std::map<Kind, int> counts;
    for (int i = 0; i < 4000; ++i)
        ++counts[Rnd::Enum<Kind::Wood, Kind::Rock, Kind::Metal, Kind::Gold>()];
    ASSERT_EQ(counts.size(), 4u);
    // Each kind expects 1000 of 4000 draws with a standard deviation of about 27, so 150 is more
    // than five of them.
    for (auto [kind, count] : counts) EXPECT_NEAR(count, 1000, 150);
    constexpr std::array kinds{Kind::Rock, Kind::Gold};
    std::set<Kind> fromArray;
    for (int i = 0; i < 100; ++i) fromArray.insert(Rnd::Enum(kinds));
    EXPECT_EQ(fromArray, (std::set<Kind>{Kind::Rock, Kind::Gold}));
}

TEST_F(RndTest, ProbabilitiesAndChoices) {
    int hits = 0, sel = 0, sel3 = 0;
    for (int i = 0; i < 10000; ++i) {
        // A bool adds as 0 or 1, so these sums count successes. Their standard deviations are
        // about 40, 50 and 30, well inside the margins below.
        hits += Rnd::P(0.2f);
        sel += Rnd::Select(1, 2) == 1;
        sel3 += Rnd::Select(0.9f, std::string("a"), std::string("b")) == "a";
    }
    EXPECT_NEAR(hits, 2000, 200);
    EXPECT_NEAR(sel, 5000, 300);
    EXPECT_NEAR(sel3, 9000, 200);
    EXPECT_FALSE(Rnd::P(0));
    EXPECT_FLOAT_EQ(Rnd::N(0), 0);
}

TEST_F(RndTest, PointsAndRotations) {
    for (int i = 0; i < 500; ++i) {
        // The corners are mixed on purpose: x has its minimum in the second and y in the first.
        // Both have z 2, so z must come out as exactly 2.
        Vector3 p = Rnd::Pos({4, -1, 2}, {-2, 1, 2});
        EXPECT_TRUE(p.x >= -2 && p.x <= 4 && p.y >= -1 && p.y <= 1 && p.z == 2);
        EXPECT_LE(Rnd::InUnitSphere().sqrMagnitude(), 1.0f);
        EXPECT_NEAR(Rnd::OnUnitSphere().magnitude(), 1, 1e-5f);
        EXPECT_LE(Rnd::InUnitCircle().sqrMagnitude(), 1.0f);
        EXPECT_NEAR(Rnd::OnUnitCircle().magnitude(), 1, 1e-5f);
        Quaternion q = Rnd::RotUniform();
        EXPECT_NEAR(Quaternion::Dot(q, q), 1, 1e-4f);
        Quaternion r = Rnd::Rot();
        EXPECT_NEAR(Quaternion::Dot(r, r), 1, 1e-4f);
    }
    // Uniform rotations spread forward evenly: on average it points nowhere.
    Vector3 sum;
    // Each term is a unit vector, so evenly spread directions cancel out and the mean has a length
    // of around 0.016. A bias towards some direction would leave a longer one.
    for (int i = 0; i < 4000; ++i) sum += Rnd::RotUniform() * Vector3::forward();
    EXPECT_LT((sum / 4000).magnitude(), 0.05f);
}

TEST_F(RndTest, Colours) {
    for (int i = 0; i < 200; ++i) {
        Color c = Rnd::Col();
        EXPECT_TRUE(c.r >= 0 && c.r <= 1 && c.g >= 0 && c.g <= 1 && c.b >= 0 && c.b <= 1);
        EXPECT_EQ(c.a, 1);
        EXPECT_EQ(Rnd::ColA().a, 1);
        // Minimum equals maximum for hue, saturation and value, which pins the draw to pure red
        // and makes it checkable. The last pair in the longer call below is the alpha range;
        // without it alpha is 1.
        Color red = Rnd::ColHSV(0, 0, 1, 1, 1, 1);
        EXPECT_NEAR(red.r, 1, 1e-6f);
        EXPECT_NEAR(red.g, 0, 1e-6f);
        EXPECT_EQ(red.a, 1);
        Color faded = Rnd::ColHSV(0, 1, 0, 1, 0, 1, 0.2f, 0.4f);
        EXPECT_TRUE(faded.a >= 0.2f && faded.a <= 0.4f);
    }
}
