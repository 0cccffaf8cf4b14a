/*
 * Pins the numeric helpers of M to worked values, from wrapping and rounding through easing,
 * number theory and temperatures to noise. Most tests walk a table of rows, pass the inputs to one
 * or more helpers and compare with the expected columns, streaming the inputs so that a failure
 * names its row. No state is carried from one test to the next. Exact comparison is kept for
 * integers and for results that must be exact floats, while trigonometry, roots and logs get a
 * tolerance.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/M.h"

namespace {

// One row for a helper of a value and a bound n.
struct F2 {
    float f, n, want;
};

// Field order is value first, then the two bounds. Helpers that take their bounds first, such as
// InvLerp, need the fields passed in another order.
struct F3 {
    float f, a, b, want;
};

}  // namespace

// The result lies in [0, n) for positive n and in (n, 0] for negative n. So -10 in a turn of 360
// becomes 350, while 10 in a turn of -360 becomes -350. A whole number of turns gives 0 and not n,
// as 720 shows.
TEST(M, RepWrapsIntoTheTurnOfTheSignOfN) {
    for (F2 c : std::vector<F2>{{370, 360, 10},
                                {-10, 360, 350},
                                {10, -360, -350},
                                {-370, -360, -10},
                                {720, 360, 0},
                                {-360, 360, 0},
                                {5.5f, 2, 1.5f},
                                {-0.5f, 2, 1.5f}}) {
        EXPECT_FLOAT_EQ(M::Rep(c.f, c.n), c.want) << c.f << " " << c.n;
    }
}

// The value is wrapped relative to a, over the length b - a. For 10 in 90..450 that is 10 - 90 =
// -80, which wraps to 280 in a turn of 360, and adding 90 back gives 370. A descending interval
// works the same way with a negative length, so 10 in 0..-360 gives -350.
TEST(M, RepIntoAnInterval) {
    for (F3 c : std::vector<F3>{{725, 0, 360, 5},
                                {10, 90, 450, 370},
                                {10, 0, -360, -350},
                                {-1, -180, 180, -1},
                                {190, -180, 180, -170}}) {
        EXPECT_FLOAT_EQ(M::Rep(c.f, c.a, c.b), c.want) << c.f << " " << c.a << " " << c.b;
    }
}

// C++ % takes the sign of the dividend, so -5 % 4 is -1 and must be moved up by 4 to reach 3.
// INT_MIN with n = 3 leaves -2 and so gives 1. Negating INT_MIN on the way would overflow. A
// negative n mirrors the range to n + 1..0, which is why 1 with n = -4 gives -3.
TEST(M, RepIdxWrapsIndicesAndSurvivesExtremes) {
    struct Case {
        int idx, n, want;
    };
    for (Case c : std::vector<Case>{{-1, 4, 3},
                                    {4, 4, 0},
                                    {9, 4, 1},
                                    {-5, 4, 3},
                                    {-8, 4, 0},
                                    {0, 1, 0},
                                    {-1, 1, 0},
                                    {1, -4, -3},
                                    {-5, -4, -1},
                                    {INT_MIN, 3, 1},
                                    {INT_MAX, 2, 1},
                                    {7, 0, 0}}) {  // no index exists for n = 0: 0, never garbage
        EXPECT_EQ(M::RepIdx(c.idx, c.n), c.want) << c.idx << " " << c.n;
    }
}

// The value rises to n, then falls back to 0, with a period of 2n. For n = 2, an input of 3 is one
// past the peak and gives 1, and 5 is one into the next period and gives 1 again. A negative n
// mirrors the wave below zero.
TEST(M, PingPongBouncesBetweenZeroAndN) {
    for (F2 c : std::vector<F2>{{3, 2, 1},
                                {5, 2, 1},
                                {1, 2, 1},
                                {2, 2, 2},
                                {4, 2, 0},
                                {-1, 2, 1},
                                {3, -2, -1},
                                {0.5f, 2, 0.5f}}) {
        EXPECT_FLOAT_EQ(M::PingPong(c.f, c.n), c.want) << c.f << " " << c.n;
    }
    // With two bounds the wave starts at the lower one: 7 - 2 = 5 is one past a period of 4, so
    // the result is 2 + 1 = 3.
    EXPECT_FLOAT_EQ(M::PingPong(7, 2, 4), 3);
}

// The last two rows rule out the shortcut floor(x + 0.5). Adding 0.5 to 0.49999997f rounds up to 1
// in float arithmetic, and 8388609 lies where floats are 1 apart, so the sum would land on
// 8388610.
TEST(M, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float x, want;
    };
    for (Case c : std::vector<Case>{{2.5f, 2},
                                    {3.5f, 4},
                                    {-2.5f, -2},
                                    {-3.5f, -4},
                                    {2.6f, 3},
                                    {-2.6f, -3},
                                    {0.5f, 0},
                                    {1.5f, 2},
                                    {0.49999997f, 0},
                                    {8388609.0f, 8388609.0f}}) {
        EXPECT_EQ(M::Round(c.x), c.want) << c.x;
        // The integer form must agree with the float form on the same row.
        EXPECT_EQ(M::RoundInt(c.x), int(c.want)) << c.x;
    }
    // Negative zero compares equal to 0.0f, so the sign of the zero is left open here.
    EXPECT_EQ(M::Round(-0.5f), 0.0f);
}

// Sgn is the counterpart of Truncate: it rounds away from zero, so 0.1 gives 1 and -1.2 gives -2.
// It doesn't return a bare -1, 0 or 1. Whole numbers pass through the four modes unchanged.
TEST(M, DirectedRoundingModes) {
    struct Case {
        float x, floor, ceil, trunc, sgn;
    };
    for (Case c : std::vector<Case>{{-1.2f, -2, -1, -1, -2},
                                    {1.2f, 1, 2, 1, 2},
                                    {-2, -2, -2, -2, -2},
                                    {0, 0, 0, 0, 0},
                                    {0.1f, 0, 1, 0, 1}}) {
        EXPECT_EQ(M::Floor(c.x), c.floor) << c.x;
        EXPECT_EQ(M::Ceil(c.x), c.ceil) << c.x;
        EXPECT_EQ(M::Truncate(c.x), c.trunc) << c.x;
        EXPECT_EQ(M::Sgn(c.x), c.sgn) << c.x;
        EXPECT_EQ(M::FloorInt(c.x), int(c.floor)) << c.x;
        EXPECT_EQ(M::CeilInt(c.x), int(c.ceil)) << c.x;
        EXPECT_EQ(M::TruncateInt(c.x), int(c.trunc)) << c.x;
        EXPECT_EQ(M::SgnInt(c.x), int(c.sgn)) << c.x;
    }
}

// Converting a float outside the int range, or NaN, to int is undefined in C++, so these helpers
// have to check before the cast. Too large gives INT_MAX, too small gives INT_MIN and NaN gives 0.
TEST(M, IntegerRoundingSaturatesInsteadOfOverflowing) {
    EXPECT_EQ(M::RoundInt(3e9f), INT_MAX);
    EXPECT_EQ(M::FloorInt(-3e9f), INT_MIN);
    EXPECT_EQ(M::CeilInt(M::PosInf), INT_MAX);
    EXPECT_EQ(M::RoundInt(M::NaN), 0);
}

// The arguments are value, step and offset. Step 5 with offset 1 makes the grid 1, 6, 11. For 7
// the position is (7 - 1) / 5 = 1.2 steps, so rounding picks 6 and the ceiling picks 11.
TEST(M, GridRounding) {
    EXPECT_FLOAT_EQ(M::BaseRound(7, 5, 1), 6);
    EXPECT_FLOAT_EQ(M::BaseRound(12.5f, 5, 0), 10);  // 2.5 steps: even neighbour
    EXPECT_FLOAT_EQ(M::BaseFloor(9, 5, 1), 6);
    EXPECT_FLOAT_EQ(M::BaseCeil(7, 5, 1), 11);
}

// The third number of a row is used in two ways: as the fraction t for the two lerps, and as a
// value between a and b for InvLerp. In the first row t = 1.5 clamps to 10, runs on to 15
// unclamped, and as a value is 1.5 / 10 = 0.15.
TEST(M, LerpAndInvLerpClamp) {
    struct Case {
        float a, b, t, lerp, unc, inv;
    };
    for (Case c : std::vector<Case>{{0, 10, 1.5f, 10, 15, 0.15f},
                                    {0, 10, -0.5f, 0, -5, 0},
                                    {0, 10, 0.25f, 2.5f, 2.5f, 0.025f},
                                    {10, 0, 0.25f, 7.5f, 7.5f, 0.975f},
                                    {10, 0, 2, 0, -10, 0.8f}}) {
        EXPECT_FLOAT_EQ(M::Lerp(c.a, c.b, c.t), c.lerp) << c.a << " " << c.b << " " << c.t;
        EXPECT_FLOAT_EQ(M::UncLerp(c.a, c.b, c.t), c.unc) << c.a << " " << c.b << " " << c.t;
        EXPECT_FLOAT_EQ(M::InvLerp(c.a, c.b, c.t), c.inv) << c.a << " " << c.b << " " << c.t;
    }
    // Here f is the value to locate. In the range 10 to 0, 7.5 has covered 2.5 of 10, hence 0.25.
    for (F3 c : std::vector<F3>{{12, 10, 0, 0},  // reversed range: beyond a is 0
                                {-1, 10, 0, 1},  // below b is 1
                                {7.5f, 10, 0, 0.25f},
                                {12, 0, 10, 1},
                                {-1, 0, 10, 0}}) {
        EXPECT_FLOAT_EQ(M::InvLerp(c.a, c.b, c.f), c.want) << c.a << " " << c.b << " " << c.f;
    }
    EXPECT_FLOAT_EQ(M::InvUncLerp(0, 10, 12), 1.2f);
}

// Easing curves are pinned at their ends exactly or nearly so, and between them mostly by shape,
// such as lying below or above the midpoint.
TEST(M, EasingEndsAndShapes) {
    EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, 0.5f), 5);
    EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(M::SmoothStep(0, 10, -1), 0);
    // The first pair is the output range and the second the input range. For 12.5 in 10..20 the
    // fraction is 0.25, which gives 25, and 25 is past the end, so it clamps to 100.
    EXPECT_FLOAT_EQ(M::SuperLerp(0, 100, 10, 20, 25), 100);
    EXPECT_FLOAT_EQ(M::SuperLerp(0, 100, 20, 10, 25), 0);  // bounds in either order
    EXPECT_FLOAT_EQ(M::SuperLerp(0, 100, 10, 20, 12.5f), 25);
    // Without the clamp, 25 is 1.5 of the way from 10 to 20, so the result runs on to 150.
    EXPECT_FLOAT_EQ(M::UncSuperLerp(0, 100, 10, 20, 25), 150);
    EXPECT_NEAR(M::Sinerp(0, 10, 1), 10, 1e-5f);
    EXPECT_NEAR(M::Coserp(0, 10, 0), 0, 1e-5f);
    EXPECT_NEAR(M::Coserp(0, 10, 1), 10, 1e-5f);
    EXPECT_LT(M::Coserp(0, 10, 0.5f), 5);  // eases in
    EXPECT_GT(M::Sinerp(0, 10, 0.5f), 5);  // eases out
    // This curve reaches b at the halfway point and is back at a when t is 1.
    EXPECT_NEAR(M::SinLerp(2, 10, 0.5f), 10, 1e-5f);
    EXPECT_NEAR(M::SinLerp(2, 10, 1), 2, 1e-5f);
    EXPECT_FLOAT_EQ(M::Berp(0, 10, 0), 0);
    EXPECT_FLOAT_EQ(M::Berp(0, 10, 1), 10);
    EXPECT_FLOAT_EQ(M::Berp(0, 10, 3), 10);           // t clamped
    EXPECT_NEAR(M::Berp(0, 10, 0.6f), 10.8f, 0.05f);  // overshoot
    // At t = 1 the curve is back at 0 and not at 10, unlike the lerps above.
    EXPECT_NEAR(M::Bounce(0, 10, 1), 0, 1e-5f);
    EXPECT_NEAR(M::Bounce(3, 10, 0), 3, 1e-4f);
}

// Neighbouring points are lerped by t again and again until one is left. For {0, 10, 0} at 0.5 the
// first pass gives 5 and 5, the second 5. No points give 0, and a single point is returned for
// whatever t is passed here.
TEST(M, DegLerpIsDeCasteljau) {
    EXPECT_FLOAT_EQ(M::DegLerp(0.5f, {0, 10, 0}), 5);
    EXPECT_FLOAT_EQ(M::DegLerp(0.5f, {}), 0);
    EXPECT_FLOAT_EQ(M::DegLerp(0.3f, {7}), 7);
    EXPECT_FLOAT_EQ(M::DegLerp(0.25f, {0, 10}), 2.5f);
    EXPECT_FLOAT_EQ(M::DegLerp(0.5f, {0, 0, 10, 10}), 5);
    // At t = 0.25 the passes give 0, 2.5, 10, then 0.625, 4.375, then 1.5625.
    EXPECT_FLOAT_EQ(M::DegLerp(0.25f, {0, 0, 10, 10}), 1.5625f);  // 10 * (3 t^2 - 2 t^3)
    EXPECT_FLOAT_EQ(M::DegLerp(2, {0, 10, 4}), 4);                // beyond the ends: end points
    EXPECT_FLOAT_EQ(M::DegLerp(-1, {3, 10, 0}), 3);
    std::vector<float> pts{1, 2, 3};
    EXPECT_FLOAT_EQ(M::DegLerp(0.5f, pts), 2);
}

// Limits are inclusive in the range checks and in those with an explicit tolerance, and the cases
// sit right on the edge to hold that.
TEST(M, ComparisonsAndRanges) {
    EXPECT_FLOAT_EQ(M::Near(5, 4, 6), 6);  // a tie goes to b
    EXPECT_FLOAT_EQ(M::Near(4.9f, 4, 6), 4);
    EXPECT_TRUE(M::Apx(1, 1.0000001f));
    EXPECT_FALSE(M::Apx(1, 1.00001f));
    // Epsilon is the smallest positive float, so the default tolerance close to zero is tiny: even
    // 1e-40 no longer counts as equal to 0. Code comparing with zero needs IsZero or an explicit
    // tolerance.
    EXPECT_TRUE(M::Apx(0, M::Epsilon));
    EXPECT_FALSE(M::Apx(0, 1e-40f));
    EXPECT_TRUE(M::Apx(1, 1.5f, 0.5f));
    EXPECT_TRUE(M::IsZero(-0.01f, 0.01f));
    // The bounds may come in either order.
    EXPECT_TRUE(M::IsBet(5, 10, 0));
    EXPECT_TRUE(M::IsBet(10, 0, 10));
    EXPECT_FALSE(M::IsBet(10.001f, 0, 10));
    EXPECT_FLOAT_EQ(M::Clamp(-3), -1);
    EXPECT_FLOAT_EQ(M::ClampN(7, 5), 5);
    EXPECT_FLOAT_EQ(M::Clamp01(-0.1f), 0);
    // The last index is n - 1, so 5 with n = 3 gives 2.
    EXPECT_EQ(M::ClampIdx(5, 3), 2);
    EXPECT_EQ(M::ClampIdx(-1, 3), 0);
    EXPECT_FLOAT_EQ(M::Remap(5, 0, 10, 100, 200), 150);
    // Integer arguments keep integers; any float argument takes the float form.
    static_assert(std::is_same_v<decltype(M::Clamp(5, 0, 3)), int>);
    // Choosing the integer form here would cut 0.5 down to 0, so one float argument must be enough
    // to select the float form.
    static_assert(std::is_same_v<decltype(M::Clamp(0.5f, 0, 1)), float>);
    static_assert(std::is_same_v<decltype(M::Min(2, 3)), int>);
    EXPECT_EQ(M::Clamp(5, 0, 3), 3);
    EXPECT_FLOAT_EQ(M::Clamp(0.5f, 0, 1), 0.5f);
    EXPECT_EQ(M::Min({3, -1, 2}), -1);
    EXPECT_FLOAT_EQ(M::Max({0.5f, 2.5f, -1.0f}), 2.5f);
    // An empty list has no extreme, and 0 is returned in its place.
    EXPECT_EQ(M::Max(std::vector<int>{}), 0);
    EXPECT_FLOAT_EQ(M::Min(std::vector<float>{}), 0);
    // The third argument is the largest step, taken towards the target whichever way it lies. A
    // target nearer than the step is hit exactly, so 0 towards 2 by 3 stops at 2.
    EXPECT_FLOAT_EQ(M::Move(0, 10, 3), 3);
    EXPECT_FLOAT_EQ(M::Move(0, -10, 3), -3);
    EXPECT_FLOAT_EQ(M::Move(0, 2, 3), 2);
}

TEST(M, ConstantsAreTheFloatsTheyName) {
    // Bit pattern 1 is the smallest positive subnormal. FLT_EPSILON, the gap above 1, is a
    // different and far larger number.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(M::Epsilon), 1u);
    EXPECT_EQ(M::PI, 3.1415927f);
    // MinVal is the most negative float, not the smallest positive one.
    EXPECT_EQ(M::MaxVal, -M::MinVal);
    EXPECT_TRUE(std::isnan(M::NaN));
    // isinf accepts both signs, so the sign is checked separately.
    EXPECT_TRUE(std::isinf(M::NegInf) && M::NegInf < 0);
    EXPECT_NEAR(M::DegRad * M::RadDeg, 1, 1e-6f);
    EXPECT_NEAR(M::KmMi * M::MiKm, 1, 1e-6f);
    EXPECT_NEAR(M::LOz * M::OzL, 1, 1e-6f);
    // The golden ratio is the positive solution of x^2 = x + 1.
    EXPECT_NEAR(M::GoldenRatio * M::GoldenRatio, M::GoldenRatio + 1, 1e-6f);
}

TEST(M, DegreeTrigonometry) {
    struct Case {
        float got, want;
    };
    // Plain names take or return degrees, and names with Rad work in radians. Atan2 takes y before
    // x, so (1, 0) points straight up at 90.
    for (Case c : std::vector<Case>{{M::Sin(90), 1},
                                    {M::Cos(180), -1},
                                    {M::Tan(45), 1},
                                    {M::Csc(30), 2},
                                    {M::Sec(60), 2},
                                    {M::Cot(45), 1},
                                    {M::Atan2(1, 0), 90},
                                    {M::Atan2(0, -1), 180},
                                    {M::Atan2(-1, 0), -90},
                                    {M::Asin(1), 90},
                                    {M::Acos(0), 90},
                                    {M::Atan(1), 45},
                                    {M::Acsc(2), 30},
                                    {M::Asec(2), 60},
                                    {M::Acot(1), 45},
                                    {M::RadSin(M::PI / 2), 1},
                                    {M::RadAtan2(1, 1), M::PI / 4},
                                    {M::RadAcot(1), M::PI / 4}}) {
        EXPECT_NEAR(c.got, c.want, 1e-4f);
    }
}

TEST(M, PowersRootsAndLogs) {
    EXPECT_FLOAT_EQ(M::Pow(2, 10), 1024);
    EXPECT_FLOAT_EQ(M::Pow10(3), 1000);
    EXPECT_FLOAT_EQ(M::Pow2(-1), 0.5f);
    EXPECT_FLOAT_EQ(M::PowNeg1(3), -1);
    EXPECT_FLOAT_EQ(M::PowNeg1(4), 1);
    // A fractional power of -1 isn't a real number.
    EXPECT_TRUE(std::isnan(M::PowNeg1(0.5f)));
    EXPECT_NEAR(M::Exp(1), M::e, 1e-6f);
    // std::pow gives NaN for a negative base with a fractional exponent, so the sign needs its own
    // handling. Odd roots of negatives exist, as (-2)^5 = -32, but even ones don't and stay NaN.
    EXPECT_NEAR(M::Cbrt(-27), -3, 1e-5f);
    EXPECT_NEAR(M::Cbrt(8), 2, 1e-5f);
    EXPECT_NEAR(M::NthRoot(-32, 5), -2, 1e-5f);
    EXPECT_NEAR(M::NthRoot(81, 4), 3, 1e-5f);
    EXPECT_TRUE(std::isnan(M::NthRoot(-4, 2)));
    EXPECT_NEAR(M::Log(8, 2), 3, 1e-6f);
    EXPECT_NEAR(M::Lb(8), 3, 1e-6f);
    EXPECT_NEAR(M::Ln(M::e), 1, 1e-6f);
    EXPECT_NEAR(M::Lg(1000), 3, 1e-6f);
}

// The fraction is dropped first, so 8.9 counts as 8. Next means at or above the value: 8 stays 8,
// while 1025 goes to 2048. Zero and negatives are no powers of two, and both searches answer 1 for
// them.
TEST(M, PowersOfTwoOfTheTruncatedValue) {
    struct Case {
        float v;
        bool isPow2;
        int closest, next;
    };
    for (Case c : std::vector<Case>{{8, true, 8, 8},
                                    {8.9f, true, 8, 8},
                                    {5, false, 4, 8},
                                    {6, false, 8, 8},  // a tie goes up
                                    {3, false, 4, 4},
                                    {7, false, 8, 8},
                                    {1, true, 1, 1},
                                    {0, false, 1, 1},
                                    {-4, false, 1, 1},
                                    {1025, false, 1024, 2048}}) {
        EXPECT_EQ(M::IsPow2(c.v), c.isPow2) << c.v;
        EXPECT_EQ(M::CloPow2(c.v), c.closest) << c.v;
        EXPECT_EQ(M::NxtPow2(c.v), c.next) << c.v;
    }
}

TEST(M, FibonacciFactorialAndCounting) {
    struct Case {
        int n, want;
    };
    // Index 46 gives the largest Fibonacci number that fits a 32-bit int. The negative index comes
    // back unchanged.
    for (Case c : std::vector<Case>{
             {0, 0}, {1, 1}, {2, 1}, {3, 2}, {6, 8}, {10, 55}, {46, 1836311903}, {-3, -3}}) {
        EXPECT_EQ(M::Fibonacci(c.n), c.want) << c.n;
    }
    // 12! is the largest factorial that fits a 32-bit int. Below 1 the result is 1.
    for (Case c : std::vector<Case>{{-2, 1}, {0, 1}, {1, 1}, {5, 120}, {12, 479001600}}) {
        EXPECT_EQ(M::Factorial(c.n), c.want) << c.n;
    }
    // Ordered picks of 2 from 5 are 5 * 4 = 20, and dropping the order halves that to 10.
    EXPECT_FLOAT_EQ(M::Permutation(5, 2), 20);
    EXPECT_FLOAT_EQ(M::Combination(5, 2), 10);
    EXPECT_FLOAT_EQ(M::Combination(6, 0), 1);
}

// With one zero the GCD is the other number and the LCM is 0. Two zeros give 0 for both, so an LCM
// computed as a * b / gcd must not divide there.
TEST(M, GcdAndLcm) {
    struct Case {
        int a, b, gcd, lcm;
    };
    for (Case c : std::vector<Case>{{12, 18, 6, 36},
                                    {18, 12, 6, 36},
                                    {7, 0, 7, 0},
                                    {0, 7, 7, 0},
                                    {0, 0, 0, 0},
                                    {17, 5, 1, 85},
                                    {4, 6, 2, 12}}) {
        EXPECT_EQ(M::GCD(c.a, c.b), c.gcd) << c.a << " " << c.b;
        EXPECT_EQ(M::LCM(c.a, c.b), c.lcm) << c.a << " " << c.b;
    }
    // Negative arguments terminate (a plain "larger value" rule would loop forever on these).
    EXPECT_EQ(M::GCD(-4, 6), 2);
    // The magnitude is what counts here, and the sign of the result is left open.
    EXPECT_EQ(std::abs(M::GCD(6, -4)), 2);
    // INT_MIN % -1 is undefined in C++ because the quotient doesn't fit an int, so this pair needs
    // care in a remainder loop.
    EXPECT_EQ(std::abs(M::GCD(INT_MIN, -1)), 1);
}

// Squares of primes such as 9 and 25 catch a divisor search that stops just short of the square
// root. 7917 is 3 * 2639.
TEST(M, Primes) {
    struct Case {
        int n;
        bool prime;
    };
    for (Case c : std::vector<Case>{{-7, false},
                                    {0, false},
                                    {1, false},
                                    {2, true},
                                    {3, true},
                                    {4, false},
                                    {9, false},
                                    {25, false},
                                    {29, true},
                                    {97, true},
                                    {7917, false},
                                    {7919, true}}) {
        EXPECT_EQ(M::IsPrime(c.n), c.prime) << c.n;
    }
    struct Nth {
        int n, prime;
    };
    // The index starts at 0, so 99 asks for the hundredth prime. A negative index gives the first
    // one.
    for (Nth c : std::vector<Nth>{{-3, 2}, {0, 2}, {1, 3}, {2, 5}, {3, 7}, {4, 11}, {99, 541}}) {
        EXPECT_EQ(M::Prime(c.n), c.prime) << c.n;
    }
}

// The first root takes the plus sign of the square root, which isn't always the larger root. For
// -2, 0, 8 the discriminant is 64, so r1 = 8 / -4 = -2 and r2 = 2. A double root is returned
// twice, and a linear equation fills just the first slot.
TEST(M, QuadraticRoots) {
    struct Case {
        float a, b, c, r1, r2;  // NaN where there is no root
    };
    const float nan = M::NaN;
    for (Case c : std::vector<Case>{{1, -3, 2, 2, 1},
                                    {0, 2, -4, 2, nan},
                                    {0.0005f, 2, -4, 2, nan},  // |a| <= 0.001: linear
                                    {1, 2, 1, -1, -1},
                                    {1, 0, 1, nan, nan},
                                    {0, 0.0005f, 1, nan, nan},
                                    {-2, 0, 8, -2, 2}}) {
        Vector2 r = M::QuadraticEquation(c.a, c.b, c.c);
        for (auto [got, want] : {std::pair{r.x, c.r1}, std::pair{r.y, c.r2}}) {
            // NaN is unequal even to itself, so a missing root needs its own check.
            if (std::isnan(want))
                EXPECT_TRUE(std::isnan(got)) << c.a << " " << c.b << " " << c.c;
            else
                EXPECT_FLOAT_EQ(got, want) << c.a << " " << c.b << " " << c.c;
        }
    }
}

// The first letter is the scale converted from and the second the scale converted to.
TEST(M, Temperatures) {
    EXPECT_FLOAT_EQ(M::Ck(0), 273.15f);
    EXPECT_FLOAT_EQ(M::Cf(100), 212);
    EXPECT_FLOAT_EQ(M::Kc(273.15f), 0);
    EXPECT_NEAR(M::Kf(273.15f), 32, 1e-4f);
    EXPECT_FLOAT_EQ(M::Fc(212), 100);
    EXPECT_NEAR(M::Fk(32), 273.15f, 1e-4f);
}

TEST(M, PerlinNoiseIsSmoothBoundedAndVaried) {
    // The starting values are the opposite ends of the allowed range, so a sample within it
    // replaces both, and one outside it still shows up in lo or hi.
    float lo = 1, hi = 0;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The grid runs from -50 to about 23.6 in x and from -20 to about 37.7 in y, so it
            // crosses zero and covers negative coordinates.
            float x = -50 + i * 0.37f, y = -20 + j * 0.29f;
            float n = M::PerlinNoise(x, y);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            EXPECT_NEAR(M::PerlinNoise(x + 0.001f, y), n, 0.01f);  // continuous
        }
    }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_LT(lo, 0.25f);  // it really varies
    EXPECT_GT(hi, 0.75f);
    // Gradient noise is zero at whole coordinates, which lands at the middle of the 0 to 1 range.
    EXPECT_FLOAT_EQ(M::PerlinNoise(3, -7), 0.5f);  // lattice points
    // Adding 256 costs the float some low bits of the fraction, hence the tolerance.
    EXPECT_NEAR(M::PerlinNoise(1.3f, 2.7f), M::PerlinNoise(1.3f + 256, 2.7f), 1e-3f);  // period 256
    // The same point must give the identical value again, with no tolerance.
    EXPECT_EQ(M::PerlinNoise(1.3f, 2.7f), M::PerlinNoise(1.3f, 2.7f));
}
