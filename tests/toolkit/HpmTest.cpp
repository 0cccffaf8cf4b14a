/*
 * Checks the projectile solvers by closing the loop: a solver returns a launch velocity and a
 * flight time, and ExpectLands feeds both back into Hpm::Pnt to see whether the throw comes down
 * on the target. Gravity is state shared through engine::Physics, so the fixture puts the usual
 * value back after each test. The first test pins the helpers by hand-worked numbers, and the
 * solver tests then rely on them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Expect.h"
#include "engine/physics/Physics.h"
#include "toolkit/Hpm.h"

namespace {

// Steps the throw with Hpm.Pnt to its flight time and checks it comes down on b.
void ExpectLands(Vector3 a, Vector3 b, Vector3 v0, float time) {
    // A failed ASSERT leaves this helper but not the calling test, whose later checks still run.
    ASSERT_TRUE(std::isfinite(time));
    ExpectNear(Hpm::Pnt(a, v0, time), b, 1e-3f);
}

class HpmTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Physics::setGravity({0, -9.81f, 0}); }
};

}  // namespace

TEST_F(HpmTest, PointsFallUnderGravity) {
    Vector3 a{1, 10, 2};
    // The drop is g * t^2 / 2 = 9.81 * 4 / 2 = 9.81 * 2.
    ExpectNear(Hpm::Pnt(a, {0, 0, 0}, 2), {1, 10 - 9.81f * 2, 2});
    auto pts = Hpm::Pnts(a, {1, 0, 0}, 1, 4);
    // Four steps give five points, since both ends are included.
    ASSERT_EQ(pts.size(), 5u);
    ExpectNear(pts[0], a);
    ExpectNear(pts[4], Hpm::Pnt(a, {1, 0, 0}, 1));
    // The peak is vy^2 / (2g), here 9.81^2 / (2 * 9.81).
    EXPECT_NEAR(Hpm::V0H({3, 9.81f, 0}), 9.81f / 2, 1e-4f);
    EXPECT_NEAR(Hpm::V0Ang({1, 1, 0}), 45, 1e-3f);
    EXPECT_NEAR(Hpm::V0Ang({0, -2, 2}), -45, 1e-3f);
}

TEST_F(HpmTest, ApexSolverLandsOnTarget) {
    struct Case {
        Vector3 a, b;
        float h;
    } cases[] = {{{0, 0, 0}, {10, 0, 4}, 3}, {{1, 2, 3}, {-4, 0, 8}, 1}, {{0, 0, 0}, {5, 2, 0}, 4}};
    for (const Case& c : cases) {
        float time, ang;
        Vector3 v = Hpm::H(c.a, c.b, c.h, time, ang);
        ExpectLands(c.a, c.b, v, time);
        EXPECT_NEAR(Hpm::V0H(v), c.h, 1e-3f) << "peaks h above the start";
        EXPECT_NEAR(ang, Hpm::V0Ang(v), 1e-4f);
    }
}

TEST_F(HpmTest, AngleSolverLandsOnTarget) {
    struct Case {
        Vector3 a, b;
        float ang;
    } cases[] = {{{0, 0, 0}, {10, 0, 0}, 45}, {{0, 3, 0}, {-6, 0, 6}, 30}, {{2, 1, 2}, {2, 2, 9}, 60}};
    for (const Case& c : cases) {
        float time, h;
        Vector3 v = Hpm::Ang(c.a, c.b, c.ang, time, h);
        ExpectLands(c.a, c.b, v, time);
        EXPECT_NEAR(Hpm::V0Ang(v), c.ang, 1e-2f);
        EXPECT_NEAR(Hpm::V0H(v), h, 1e-3f);
    }
    // Too flat to reach a higher target: no velocity exists.
    EXPECT_TRUE(std::isnan(Hpm::Ang({0, 0, 0}, {10, 8, 0}, 10).y));
}

TEST_F(HpmTest, SolversUseThePhysicsGravity) {
    engine::Physics::setGravity({0, -2, 0});
    float time, ang;
    Vector3 v = Hpm::H({0, 0, 0}, {4, 0, 0}, 1, time, ang);
    EXPECT_NEAR(v.y, 2, 1e-4f);  // sqrt(2 * 2 * 1)
    ExpectLands({0, 0, 0}, {4, 0, 0}, v, time);
}
