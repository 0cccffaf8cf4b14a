#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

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

// Targets around a start point: level, above, below, straight above and below, near and far.
std::vector<Vector3> Targets(Vector3 a) {
    std::vector<Vector3> out;
    for (float dx : {-7.0f, 0.0f, 0.4f, 5.0f})
        for (float dz : {0.0f, 3.0f})
            for (float dy : {-6.0f, -1.0f, 0.0f, 2.5f, 9.0f})
                out.push_back(a + Vector3{dx, dy, dz});
    return out;
}

bool AllNaN(Vector3 v) { return std::isnan(v.x) && std::isnan(v.y) && std::isnan(v.z); }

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

TEST_F(HpmTest, AngleSolverReachesEveryReachableTargetAtItsTimeAndGivesNaNOtherwise) {
    const Vector3 a{1, 2, -1};
    const float g = engine::Physics::gravity().y;
    bool sawRising = false, sawDownward = false, sawUnreachable = false;
    for (Vector3 b : Targets(a))
        for (float ang : {-75.0f, -45.0f, -10.0f, 0.0f, 10.0f, 30.0f, 45.0f, 60.0f, 80.0f}) {
            SCOPED_TRACE(testing::Message() << "to " << b.x - a.x << "," << b.y - a.y << ","
                                            << b.z - a.z << " at " << ang);
            const float d = std::hypot(b.x - a.x, b.z - a.z);
            // Gravity only bends a throw down: b is reached exactly when it lies below the
            // line of the launch, and never straight above or below the start.
            const bool reachable =
                d > 0 && b.y - a.y < d * std::tan(ang * std::numbers::pi_v<float> / 180);
            float time = 0, h = 0;
            Vector3 v = Hpm::Ang(a, b, ang, time, h);
            if (!reachable) {
                sawUnreachable = true;
                EXPECT_TRUE(AllNaN(v)) << v.x << "," << v.y << "," << v.z;
                EXPECT_TRUE(std::isnan(time));
                EXPECT_TRUE(std::isnan(h));
                continue;
            }
            ASSERT_TRUE(std::isfinite(time) && time > 0) << time;
            ExpectNear(Hpm::Pnt(a, v, time), b, 2e-3f);
            EXPECT_NEAR(Hpm::V0Ang(v), ang, 1e-2f);
            EXPECT_NEAR(Hpm::V0H(v), h, 1e-3f);
            sawRising |= v.y + g * time > 0;
            sawDownward |= ang < 0;
        }
    EXPECT_TRUE(sawRising && sawDownward && sawUnreachable) << "the table covers each kind";
}

TEST_F(HpmTest, ApexSolverReachesEveryReachableTargetAndGivesNaNOtherwise) {
    const Vector3 a{1, 2, -1};
    for (Vector3 b : Targets(a))
        for (float h : {-1.0f, 0.0f, 0.5f, 2.5f, 3.0f, 12.0f}) {
            SCOPED_TRACE(testing::Message() << "to " << b.x - a.x << "," << b.y - a.y << ","
                                            << b.z - a.z << " over " << h);
            const float dy = b.y - a.y;
            // It must rise h and then fall to b: b no higher than the apex, and some time in
            // the air (h = 0 towards a target at the start's height takes none).
            const bool reachable = h >= 0 && dy <= h && !(h == 0 && dy == 0);
            float time = 0, ang = 0;
            Vector3 v = Hpm::H(a, b, h, time, ang);
            if (!reachable) {
                EXPECT_TRUE(AllNaN(v)) << v.x << "," << v.y << "," << v.z;
                EXPECT_TRUE(std::isnan(time));
                EXPECT_TRUE(std::isnan(ang));
                continue;
            }
            ASSERT_TRUE(std::isfinite(time) && time > 0) << time;
            ExpectNear(Hpm::Pnt(a, v, time), b, 2e-3f);
            EXPECT_NEAR(Hpm::V0H(v), h, 1e-3f) << "peaks h above the start";
            EXPECT_NEAR(ang, Hpm::V0Ang(v), 1e-4f);
        }
}

TEST_F(HpmTest, SolversUseThePhysicsGravity) {
    engine::Physics::setGravity({0, -2, 0});
    float time, ang;
    Vector3 v = Hpm::H({0, 0, 0}, {4, 0, 0}, 1, time, ang);
    EXPECT_NEAR(v.y, 2, 1e-4f);  // sqrt(2 * 2 * 1)
    ExpectLands({0, 0, 0}, {4, 0, 0}, v, time);
}
