/*
 * Checks the vector helpers in V3 with inputs whose results can be worked out by hand, often 3-4-5
 * triangles. The tests centre on the edges: zero vectors, empty lists, factors outside 0 to 1 and
 * distances that land exactly on the target. Results that must be hit exactly use EXPECT_EQ, and
 * those that pass through roots or trigonometry use ExpectNear.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Expect.h"
#include "toolkit/V3.h"

TEST(V3, MoveStopsExactlyOnTheTarget) {
    struct Case {
        Vector3 a, b;
        float d;
        Vector3 want;
    };
    for (Case c :
         std::vector<Case>{{{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},  // exactly d away: b itself
                           {{1, 1, 1}, {4, 5, 1}, 5, {4, 5, 1}},
                           {{0, 0, 0}, {3, 4, 0}, 50, {3, 4, 0}},
                           {{1, 2, 3}, {1, 2, 3}, 0, {1, 2, 3}},  // a == b: b for any d
                           {{1, 2, 3}, {1, 2, 3}, -1, {1, 2, 3}},
                           {{1, 2, 3}, {4, 6, 3}, 0, {1, 2, 3}}}) {  // d = 0: a
        // Exact equality is the point here: on arrival the result must be b itself, so that code
        // can compare against the target without a tolerance.
        EXPECT_EQ(V3::Move(c.a, c.b, c.d), c.want) << c.d;
    }
    // The target is 5 away, so a step of 1 covers a fifth of (3, 4, 0).
    ExpectNear(V3::Move({0, 0, 0}, {3, 4, 0}, 1), {0.6f, 0.8f, 0});
    ExpectNear(V3::Move({0, 0, 0}, {3, 4, 0}, -1), {-0.6f, -0.8f, 0});  // backs away
    // What the drag anchor relies on: pulled to exactly d from the touch point.
    Vector3 anchor = V3::Move({10, -3, 0}, {400, 250, 0}, 70);
    EXPECT_NEAR(V3::Dis(anchor, {10, -3, 0}), 70, 1e-3f);
}

TEST(V3, NorOfANearlyZeroVectorIsZero) {
    struct Case {
        Vector3 v, want;
    };
    // The cut-off for the length lies between 9e-6 and 2e-5: below it the result is zero, above it
    // even a tiny vector comes out with length 1.
    for (Case c : std::vector<Case>{{{1e-6f, 0, 0}, {0, 0, 0}},
                                    {{0, 9e-6f, 0}, {0, 0, 0}},
                                    {{0, 0, 0}, {0, 0, 0}},
                                    {{0, 0, 2e-5f}, {0, 0, 1}},
                                    {{3, 4, 0}, {0.6f, 0.8f, 0}},
                                    {{0, -7, 0}, {0, -1, 0}}}) {
        ExpectNear(V3::Nor(c.v), c.want, 1e-6f);
    }
}

TEST(V3, ProductOfAList) {
    Vector3 a{1, 2, 3}, b{2, -1, 0.5f}, c{3, 3, 2};
    EXPECT_EQ(V3::Mul({}), Vector3(0, 0, 0));  // not (1, 1, 1)
    EXPECT_EQ(V3::Mul({a}), a);
    EXPECT_EQ(V3::Mul({a, b}), V3::Mul(a, b));
    // Component by component: 1*2*3 = 6, 2*-1*3 = -6 and 3*0.5*2 = 3.
    EXPECT_EQ(V3::Mul({a, b, c}), Vector3(6, -6, 3));
    std::vector<Vector3> lis{a, b};
    EXPECT_EQ(V3::Mul(lis), Vector3(2, -2, 1.5f));
}

TEST(V3, LisMinMaxLeavesOutputsOfAnEmptyList) {
    // Odd starting values, so that any write for the empty list would show.
    Vector3 mn{7, 7, 7}, mx{8, 8, 8};
    V3::LisMinMax(std::vector<Vector3>{}, mn, mx);
    EXPECT_EQ(mn, Vector3(7, 7, 7));
    EXPECT_EQ(mx, Vector3(8, 8, 8));
    // The old contents of mn and mx must not take part: mx.x becomes 1 although it held 8. Each
    // component is judged alone, so the result need not be a vector from the list.
    V3::LisMinMax(std::vector<Vector3>{{1, -2, 3}, {-1, 5, 0}, {0, 0, 9}}, mn, mx);
    EXPECT_EQ(mn, Vector3(-1, -2, 0));
    EXPECT_EQ(mx, Vector3(1, 5, 9));
}

TEST(V3, DegLerpFollowsTheBezierCurve) {
    // At t = 0.5 the three points weigh 0.25, 0.5 and 0.25, so x is 5 + 5 = 10, y is 10 and z is
    // 1.
    ExpectNear(V3::DegLerp(0.5f, {{0, 0, 0}, {10, 20, 0}, {20, 0, 4}}), {10, 10, 1});
    ExpectNear(V3::DegLerp(1.7f, {{0, 0, 0}, {10, 20, 0}, {20, 0, 4}}), {20, 0, 4});  // t clamped
    EXPECT_EQ(V3::DegLerp(0.5f, {}), Vector3(0, 0, 0));
}

TEST(V3, RangesAnglesAndProjections) {
    EXPECT_TRUE(V3::IsBet({1, 1, 1}, {2, 0, 1}, {0, 2, 1}));  // bounds in either order, included
    EXPECT_FALSE(V3::IsBet({1, 1, 1.5f}, {2, 0, 1}, {0, 2, 1}));
    EXPECT_EQ(V3::Clamp({5, -5, 0.5f}, {0, 0, 0}, {1, 1, 1}), Vector3(1, 0, 0.5f));
    EXPECT_NEAR(V3::Ang(V3::f, V3::r), 90, 1e-4f);
    EXPECT_NEAR(V3::SignAng(V3::f, V3::r, V3::u), 90, 1e-4f);
    // Swapping the two directions flips the sign; seen about up, forward to right counts as
    // positive.
    EXPECT_NEAR(V3::SignAng(V3::r, V3::f, V3::u), -90, 1e-4f);
    EXPECT_EQ(V3::Cross(V3::u, V3::f), V3::r);
    EXPECT_FLOAT_EQ(V3::Dot({1, 2, 3}, {4, -5, 6}), 12);
    EXPECT_FLOAT_EQ(V3::Dis({1, 1, 1}, {1, 4, 5}), 5);
    EXPECT_FLOAT_EQ(V3::Mag({0, 3, 4}), 5);
    ExpectNear(V3::ClampMag({0, 30, 40}, 5), {0, 3, 4});
    EXPECT_EQ(V3::ClampMag({0, 3, 4}, 10), Vector3(0, 3, 4));
    // Lerp holds t at 1 and ends on the target, while UnLerp carries on to twice the distance.
    EXPECT_EQ(V3::Lerp({0, 0, 0}, {10, 0, 0}, 2), Vector3(10, 0, 0));
    EXPECT_EQ(V3::UnLerp({0, 0, 0}, {10, 0, 0}, 2), Vector3(20, 0, 0));
    // Slerp blends direction and length separately: halfway between +x and +z, with length 1.5
    // between 1 and 2.
    ExpectNear(V3::Slerp({1, 0, 0}, {0, 0, 2}, 0.5f), Vector3{1, 0, 1}.normalized() * 1.5f);
    // A zero axis has no direction, and the result is zero instead of the NaN that a division by
    // its squared length would give.
    EXPECT_EQ(V3::Project({3, 4, 5}, {0, 0, 0}), Vector3(0, 0, 0));
    ExpectNear(V3::Project({3, 4, 5}, {0, 2, 0}), {0, 4, 0});
    ExpectNear(V3::ProjectOnPlane({3, 4, 5}, {0, 2, 0}), {3, 0, 5});
    EXPECT_EQ(V3::Reflect({1, -1, 0}, {0, 1, 0}), Vector3(1, 1, 0));
    EXPECT_EQ(V3::Min({1, 5, -2}, {3, -1, -2}), Vector3(1, -1, -2));
    EXPECT_EQ(V3::Max({1, 5, -2}, {3, -1, -2}), Vector3(3, 5, -2));
    // The angle is in radians and the last argument limits the change in length: an eighth of a
    // turn towards +z, and the length goes from 1 to 2 on its way to 3.
    ExpectNear(V3::Rot({1, 0, 0}, {0, 0, 3}, M::PI / 4, 1), Vector3{1, 0, 1}.normalized() * 2);
}

TEST(V3, OrthoNorBuildsAnOrthonormalBasis) {
    Vector3 n{0, 2, 0}, t{1, 1, 0}, b{1, 1, 1};
    // The three vectors are changed in place and the order counts: n keeps its direction, t loses
    // its part along n, and b loses its parts along both.
    V3::OrthoNor(n, t, b);
    ExpectNear(n, {0, 1, 0});
    ExpectNear(t, {1, 0, 0});
    ExpectNear(b, {0, 0, 1});
}
