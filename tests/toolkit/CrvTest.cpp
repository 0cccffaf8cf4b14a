#include <gtest/gtest.h>

#include <vector>

#include "Expect.h"
#include "toolkit/Crv.h"
#include "toolkit/V3.h"

TEST(Crv, BezierPointsClampT) {
    Vector3 a{0, 0, 0}, b{1, 2, 0}, c{2, 0, 0}, d{3, 2, 0};
    // At t = 0.5 the weights are 1/4, 1/2 and 1/4, so x = 0.5 + 0.5 and y = 2 / 2. The cubic
    // weights are 1/8, 3/8, 3/8 and 1/8.
    ExpectNear(Crv::QuadraticCurve(a, b, c, 0.5f), {1, 1, 0});
    ExpectNear(Crv::QuadraticCurve(a, b, c, 2), c);
    ExpectNear(Crv::QuadraticCurve(a, b, c, -1), a);
    ExpectNear(Crv::CubicCurve(a, b, c, d, 0.5f), {1.5f, 1, 0});
    ExpectNear(Crv::CubicCurve(a, b, c, d, 1), d);
}

TEST(Crv, CatmullRomPassesThroughItsControlPoints) {
    std::vector<Vector3> p{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 0, 2}, {6, 1, 0}};
    for (size_t i = 0; i + 3 < p.size(); ++i) {
        ExpectNear(Crv::GetCatmullRomPosition(p[i], p[i + 1], p[i + 2], p[i + 3], 0), p[i + 1]);
        ExpectNear(Crv::GetCatmullRomPosition(p[i], p[i + 1], p[i + 2], p[i + 3], 1), p[i + 2]);
    }
    // On a straight, evenly spaced line the curve is the line itself.
    ExpectNear(Crv::GetCatmullRomPosition({0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, 0.25f),
               {1.25f, 0, 0});
}

TEST(Crv, SegmentEndsAreIncludedOnRequest) {
    Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 0, 0}, p3{3, 0, 0};
    // Four steps leave three inner points, at t = 1/4, 1/2 and 3/4. Each flag adds one end, and a
    // single step has no inner point.
    EXPECT_EQ(Crv::CatmullRomSpline(p0, p1, p2, p3, 4, false, false).size(), 3u);
    auto both = Crv::CatmullRomSpline(p0, p1, p2, p3, 4, true, true);
    ASSERT_EQ(both.size(), 5u);
    ExpectNear(both.front(), p1);
    ExpectNear(both.back(), p2);
    EXPECT_EQ(Crv::CatmullRomSpline(p0, p1, p2, p3, 1, false, false).size(), 0u);
}

TEST(Crv, OpenAndClosedSplinePointCounts) {
    std::vector<Vector3> four{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
    auto open = Crv::CatmullRomSpline(four, 10, 0, false);
    ASSERT_EQ(open.size(), 11u);
    ExpectNear(open.front(), four[1]);
    ExpectNear(open.back(), four[2]);

    std::vector<Vector3> five{{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 0}};
    EXPECT_EQ(Crv::CatmullRomSpline(five, 10, 0, false).size(), 21u) << "one more segment of 10";
    EXPECT_TRUE(
        Crv::CatmullRomSpline(std::vector<Vector3>(four.begin(), four.begin() + 3), 10, 0, false)
            .empty());

    std::vector<Vector3> three{{0, 0, 0}, {4, 0, 0}, {2, 0, 3}};
    auto closed = Crv::CatmullRomSpline(three, 4, 0, true);
    ASSERT_EQ(closed.size(), 12u);
    ExpectNear(closed.back(), three[0]);
    ExpectNear(closed[3], three[1]);
    ExpectNear(closed[7], three[2]);
}

TEST(Crv, ResamplingStepsAreEqualExceptTheLast) {
    std::vector<Vector3> line{{0, 0, 0}, {10, 0, 0}};
    // Walking 10 units in steps of 3 gives 0, 3, 6 and 9, then the end point after a short step of
    // 1.
    auto r = Crv::PntsSameDisBetPnts(line, 3);
    ASSERT_EQ(r.size(), 5u);
    for (int i = 0; i < 4; ++i) ExpectNear(r[size_t(i)], {3.0f * float(i), 0, 0});
    ExpectNear(r[4], {10, 0, 0});

    // A bent polyline: every step but the last is dis long, measured straight.
    std::vector<Vector3> bent{{0, 0, 0}, {5, 0, 0}, {5, 0, 5}, {0, 0, 5}};
    float dis = 1.3f;
    auto s = Crv::PntsSameDisBetPnts(bent, dis);
    ASSERT_GT(s.size(), 3u);
    // The bound leaves out the final step, which may be shorter and is checked on its own below.
    for (size_t i = 1; i + 1 < s.size(); ++i) EXPECT_NEAR(V3::Dis(s[i - 1], s[i]), dis, 1e-4f) << i;
    EXPECT_LE(V3::Dis(s[s.size() - 2], s.back()), dis + 1e-4f);
    ExpectNear(s.back(), bent.back());

    EXPECT_TRUE(Crv::PntsSameDisBetPnts(std::vector<Vector3>{}, 1).empty());
    EXPECT_EQ(Crv::PntsSameDisBetPnts(line, 0).size(), 2u) << "a zero step cannot walk: ends only";
    EXPECT_FLOAT_EQ(Crv::PntsDis(bent), 15);
}

TEST(Crv, SplineWithSpacingIsResampled) {
    std::vector<Vector3> four{{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {6, 0, 0}};
    auto r = Crv::CatmullRomSpline(four, 20, 1, false);
    // A length of 4 at spacing 1 gives five points, but rounding may add a tiny last step, so only
    // a minimum is required.
    ASSERT_GE(r.size(), 5u);
    ExpectNear(r.front(), four[1]);
    ExpectNear(r.back(), four[2]);
    for (size_t i = 1; i + 1 < r.size(); ++i) EXPECT_NEAR(V3::Dis(r[i - 1], r[i]), 1, 1e-3f);
}
