#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "toolkit/Col.h"

namespace {

void ExpectColor(Color a, Color b, float eps = 1e-4f) {
    EXPECT_NEAR(a.r, b.r, eps);
    EXPECT_NEAR(a.g, b.g, eps);
    EXPECT_NEAR(a.b, b.b, eps);
    EXPECT_NEAR(a.a, b.a, eps);
}

// Hue is a fraction of a full turn, so lime is 1/3 and not 120.
struct HsvCase {
    Color c;
    float h, s, v;
};

}  // namespace

TEST(Col, NamedColoursHaveTheirStandardBytes) {
    struct Case {
        std::string_view name;
        int r, g, b;
    } cases[] = {{"aliceBlue", 240, 248, 255},
                 {"rebeccaPurple", 102, 51, 153},
                 {"gray", 128, 128, 128},
                 {"grey", 128, 128, 128},
                 {"darkGoldenRod", 184, 134, 11},
                 {"lightGoldenRodYellow", 250, 250, 210},
                 {"mediumAquaMarine", 102, 205, 170},
                 {"tomato", 255, 99, 71},
                 {"green", 0, 128, 0},
                 {"lime", 0, 255, 0},
                 {"yellowGreen", 154, 205, 50}};
    for (const Case& c : cases) {
        const Color* found = Col::Find(c.name);
        ASSERT_NE(found, nullptr) << c.name;
        EXPECT_EQ(*found, Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1)) << c.name;
    }
    EXPECT_EQ(Col::aliceBlue, *Col::Find("aliceBlue"));
    EXPECT_EQ(Col::clear, Color(0, 0, 0, 0));
    EXPECT_EQ(Col::Find("Gray"), nullptr) << "names are compared exactly";
}

TEST(Col, TheTableHas148DistinctOpaqueNames) {
    std::set<std::string_view> names;
    for (const Col::Named& n : Col::All()) {
        names.insert(n.name);
        EXPECT_EQ(n.color.a, 1) << n.name;
    }
    // Both sizes are needed: a repeated name would leave the list at 148 but shrink the set.
    // Col::clear cannot be in the table, because its alpha is 0.
    EXPECT_EQ(names.size(), 148u);
    EXPECT_EQ(Col::All().size(), 148u);
}

TEST(Col, HsvReadsAndRoundTrips) {
    const HsvCase cases[] = {
        {Col::red, 0, 1, 1},
        {Col::lime, 1 / 3.0f, 1, 1},
        {Col::blue, 2 / 3.0f, 1, 1},
        {Col::cyan, 0.5f, 1, 1},
        {Col::yellow, 1 / 6.0f, 1, 1},
        {Col::magenta, 5 / 6.0f, 1, 1},
        {Col::black, 0, 0, 0},
        {Col::white, 0, 0, 1},
        {Col::gray, 0, 0, 128 / 255.0f},
        {Col::navy, 2 / 3.0f, 1, 128 / 255.0f},
        {Color(0.8f, 0.4f, 0.2f), 1 / 18.0f, 0.75f, 0.8f},
    };
    for (const HsvCase& k : cases) {
        EXPECT_NEAR(Col::H(k.c), k.h, 1e-5f);
        EXPECT_NEAR(Col::S(k.c), k.s, 1e-5f);
        EXPECT_NEAR(Col::V(k.c), k.v, 1e-5f);
        float h, s, v;
        Col::RgbHsv(k.c, h, s, v);
        ExpectColor(Col::HsvRgb(h, s, v), k.c);
    }
}

TEST(Col, HsvEditsSetClampAndWrap) {
    ExpectColor(Col::H(Col::red, 1 / 3.0f), Col::lime);
    ExpectColor(Col::Dh(Col::red, 0.5f, true), Col::cyan);
    ExpectColor(Col::Dh(Col::blue, 0.5f, false), Col::red);  // hue clamped at 1, which is red again
    ExpectColor(Col::Dh(Col::blue, 0.5f, true), Color(1, 1, 0));      // 2/3 + 1/2 wraps to 1/6
    ExpectColor(Col::Dh(Col::red, -0.25f, true), Color(0.5f, 0, 1));  // negative shifts wrap too
    ExpectColor(Col::Ds(Col::red, -0.5f, false), Color(1, 0.5f, 0.5f));
    ExpectColor(Col::Dv(Col::white, 0.5f, false), Col::white);              // value clamped at 1
    ExpectColor(Col::Dv(Col::white, 0.5f, true), Color(0.5f, 0.5f, 0.5f));  // 1.5 wraps to 0.5
    ExpectColor(Col::V(Col::red, 0.5f), Color(0.5f, 0, 0));
    ExpectColor(Col::S(Col::gray, 1), Color(128 / 255.0f, 0, 0));  // a grey's hue is 0: red
    // Setting alone never wraps, even with a value outside [0, 1].
    ExpectColor(Col::Hsva(Col::red, 1.25f, -1, -1, -1, 0, 0, 0, true), Col::red);
    // Alpha: kept when negative, replaced otherwise.
    Color half{1, 0, 0, 0.5f};
    EXPECT_FLOAT_EQ(Col::Dh(half, 0.1f, false).a, 0.5f);
    EXPECT_FLOAT_EQ(Col::Hsva(half, -1, -1, -1, 0.25f, 0, 0, 0, false).a, 0.25f);
}

TEST(Col, ChannelsAndDefaults) {
    Color c{0.1f, 0.2f, 0.3f, 0.4f};
    EXPECT_EQ(Col::Rgba(c, -1, 0.5f, -1, -1), Color(0.1f, 0.5f, 0.3f, 0.4f));
    EXPECT_EQ(Col::R(c, 1), Color(1, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(Col::A(c, 1), Color(0.1f, 0.2f, 0.3f, 1));
    Color unset = Col::clear;
    // Only a colour with all four channels at zero counts as unset. The transparent red below also
    // has alpha 0, but its red channel keeps it from being replaced.
    Col::DefBlack(unset);
    EXPECT_EQ(unset, Color(0, 0, 0, 1));
    Color transparentRed{1, 0, 0, 0};
    Col::DefBlack(transparentRed);
    EXPECT_EQ(transparentRed, Color(1, 0, 0, 0));
    Color none = Col::clear;
    Col::Def(none, Col::gold);
    EXPECT_EQ(none, Col::gold);
}

TEST(Col, HsvIndexOutsideTheTripleIsNaN) {
    EXPECT_FLOAT_EQ(Col::Hsv(Col::navy, 0), Col::H(Col::navy));
    // NaN compares unequal even to itself, so an equality check could not test this.
    EXPECT_TRUE(std::isnan(Col::Hsv(Col::navy, 3)));
    EXPECT_TRUE(std::isnan(Col::Hsv(Col::navy, -1)));
}

TEST(Col, HdrKeepsValuesAboveOne) {
    // The flag lifts the upper limit on value; without it 2 is cut to 1.
    EXPECT_FLOAT_EQ(Col::HsvRgb(0, 0, 2, true).r, 2);
    EXPECT_FLOAT_EQ(Col::HsvRgb(0, 0, 2, false).r, 1);
}
