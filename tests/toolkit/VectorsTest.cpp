/*
 * Checks the component-wise helpers of the 2D, 3D integer and 4D vector types. The main contrast
 * is division: the integer forms give defined results for a zero divisor and for INT_MIN / -1,
 * which plain C++ leaves undefined, while the float form keeps infinities and NaN. The replacement
 * helpers are checked by changing some components and comparing the whole vector, so an accidental
 * change to the others shows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "Expect.h"
#include "toolkit/V2.h"
#include "toolkit/V2I.h"
#include "toolkit/V3I.h"
#include "toolkit/V4.h"

TEST(V2I, DivTruncatesAndDefinesZeroAndMinusOne) {
    struct Case {
        Vector2Int a, b, want;
    };
    // Each component divides alone: 7 / 2 gives 3, and -7 / 0 gives 0. Quotients are cut towards
    // zero, so 7 / -2 is -3 and not -4. INT_MIN / -1 would be 2147483648, one more than an int
    // holds, and comes back as INT_MIN.
    for (Case c : std::vector<Case>{{{7, -7}, {2, 0}, {3, 0}},
                                    {{7, -7}, {-2, 2}, {-3, -3}},
                                    {{7, -7}, {-1, -1}, {-7, 7}},
                                    {{0, 5}, {0, -1}, {0, -5}},
                                    {{INT_MIN, 9}, {-1, 0}, {INT_MIN, 0}},  // wraps, no trap
                                    {{INT_MIN, 1}, {1, 1}, {INT_MIN, 1}}}) {
        Vector2Int got = V2I::Div(c.a, c.b);
        EXPECT_EQ(got, c.want) << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;
    }
    EXPECT_EQ(V2I::Mul({3, -2}, {4, 5}), Vector2Int(12, -10));
}

TEST(V3I, DivTruncatesAndDefinesZeroAndMinusOne) {
    EXPECT_EQ(V3I::Div({7, -7, 9}, {2, 0, -1}), Vector3Int(3, 0, -9));
    // -9 / 4 is -2.25 and 8 / -3 is about -2.67; both are cut to -2. 0 / 0 counts as 0.
    EXPECT_EQ(V3I::Div({-9, 8, 0}, {4, -3, 0}), Vector3Int(-2, -2, 0));
    EXPECT_EQ(V3I::Mul({1, 2, 3}, {-1, 0, 2}), Vector3Int(-1, 0, 6));
}

TEST(V2, FloatDivFollowsFloatRules) {
    Vector2 r = V2::Div({1, -1}, {0, 0});
    EXPECT_EQ(r.x, INFINITY);
    EXPECT_EQ(r.y, -INFINITY);
    // 0 / 0 is NaN, which is unequal even to itself, so EXPECT_EQ couldn't check it.
    EXPECT_TRUE(std::isnan(V2::Div({0, 1}, {0, 2}).x));
    EXPECT_EQ(V2::Mul({2, 3}, {4, -1}), Vector2(8, -3));
}

TEST(Vectors, ComponentReplacementKeepsTheRest) {
    EXPECT_EQ(V2::X({1, 2}, 9), Vector2(9, 2));
    EXPECT_EQ(V2::Y({1, 2}, 9), Vector2(1, 9));
    EXPECT_EQ(V2I::X({1, 2}, 9), Vector2Int(9, 2));
    EXPECT_EQ(V2I::Y({1, 2}, 9), Vector2Int(1, 9));
    Vector3Int vi{1, 2, 3};
    EXPECT_EQ(V3I::X(vi, 9), Vector3Int(9, 2, 3));
    EXPECT_EQ(V3I::Y(vi, 9), Vector3Int(1, 9, 3));
    EXPECT_EQ(V3I::Z(vi, 9), Vector3Int(1, 2, 9));
    EXPECT_EQ(V3I::Xy(vi, 8, 9), Vector3Int(8, 9, 3));
    EXPECT_EQ(V3I::Xz(vi, 8, 9), Vector3Int(8, 2, 9));
    EXPECT_EQ(V3I::Yz(vi, 8, 9), Vector3Int(1, 8, 9));

    struct Case {
        Vector4 got, want;
    };
    Vector4 v{1, 2, 3, 4};
    // The new values 7, 8 and 9 don't occur in v, so a value put in the wrong place or in the
    // wrong order can't pass.
    for (Case c : std::vector<Case>{{V4::X(v, 9), {9, 2, 3, 4}},
                                    {V4::Y(v, 9), {1, 9, 3, 4}},
                                    {V4::Z(v, 9), {1, 2, 9, 4}},
                                    {V4::W(v, 9), {1, 2, 3, 9}},
                                    {V4::Xy(v, 8, 9), {8, 9, 3, 4}},
                                    {V4::Xz(v, 8, 9), {8, 2, 9, 4}},
                                    {V4::Xw(v, 8, 9), {8, 2, 3, 9}},
                                    {V4::Yz(v, 8, 9), {1, 8, 9, 4}},
                                    {V4::Yw(v, 8, 9), {1, 8, 3, 9}},
                                    {V4::Zw(v, 8, 9), {1, 2, 8, 9}},
                                    {V4::Xyz(v, 7, 8, 9), {7, 8, 9, 4}},
                                    {V4::Xyw(v, 7, 8, 9), {7, 8, 3, 9}},
                                    {V4::Xzw(v, 7, 8, 9), {7, 2, 8, 9}},
                                    {V4::Yzw(v, 7, 8, 9), {1, 7, 8, 9}}}) {
        EXPECT_EQ(c.got, c.want) << c.want.x << c.want.y << c.want.z << c.want.w;
    }
    EXPECT_EQ(V4::Mul(v, {2, 2, 0, -1}), Vector4(2, 4, 0, -4));
    EXPECT_EQ(V4::Div(v, {2, 4, 3, -4}), Vector4(0.5f, 0.5f, 1, -1));
}
