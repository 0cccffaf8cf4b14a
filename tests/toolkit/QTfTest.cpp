/*
 * Checks the rotation helpers in Q and the transform helpers in Tf against hand-worked results.
 * Most rotations are judged by what they do to a vector, or by the angle between them, because a
 * quaternion and its negation stand for the same rotation and comparing components would tell them
 * apart. The Tf tests build on the same Euler convention, then cover scaling, turning and moving
 * points and the way back.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Expect.h"
#include "toolkit/Q.h"
#include "toolkit/Tf.h"
#include "toolkit/V3.h"

TEST(Q, EulerTurnsAboutZThenXThenY) {
    // The triples include a negative pitch, a yaw beyond 180 and a pitch of exactly 90, where the
    // yaw and roll axes line up.
    for (Vector3 e : {Vector3{30, 40, 50}, Vector3{-70, 200, 10}, Vector3{90, 0, 45}}) {
        // In a quaternion product the rightmost factor acts first, so this turns about z, then x,
        // then y.
        Quaternion composed =
            Q::AngAxis(e.y, V3::u) * Q::AngAxis(e.x, V3::r) * Q::AngAxis(e.z, V3::f);
        Vector3 v{0.3f, -0.7f, 0.2f};
        ExpectNear(Q::Euler(e) * v, composed * v);
        ExpectNear(Q::Euler(e.x, e.y, e.z) * v, composed * v);
    }
    ExpectNear(Q::Euler(0, 90, 0) * V3::f, V3::r);  // heading 90 faces +x
    ExpectNear(Q::Euler(90, 0, 0) * V3::f, V3::d);  // pitch 90 looks down
}

TEST(Q, AngBetweenRotations) {
    Quaternion a = Q::Euler(0, 30, 0);
    EXPECT_FLOAT_EQ(Q::Ang(a, a), 0);
    EXPECT_FLOAT_EQ(Q::Ang(a, {-a.x, -a.y, -a.z, -a.w}), 0);  // the same rotation
    EXPECT_NEAR(Q::Ang(Q::O, Q::Euler(0, 90, 0)), 90, 0.01f);
    // A turn of 270 is 90 the other way round, and Ang reports the smaller one.
    EXPECT_NEAR(Q::Ang(Q::O, Q::Euler(0, 0, 270)), 90, 0.01f);
}

TEST(Q, LookRotAndFriends) {
    EXPECT_EQ(Q::LookRot({0, 0, 0}), Q::O);
    ExpectNear(Q::LookRot({3, 0, 0}) * V3::f, V3::r);
    // The second argument is the up direction: looking along +z with up set to +x must carry the
    // local up axis to +x.
    ExpectNear(Q::LookRot({0, 0, 1}, {1, 0, 0}) * V3::u, V3::r);
    ExpectNear(Q::FromToRot(V3::u, V3::b) * V3::u, V3::b);
    Quaternion q = Q::Euler(10, 20, 30);
    ExpectSameRotation(Q::Inv(q) * q, Q::O);
    ExpectSameRotation(Q::Nor({0, 0, 0, 3}), Q::O);
    EXPECT_NEAR(Q::Ang(Q::O, Q::Slerp(Q::O, Q::Euler(0, 90, 0), 0.5f)), 45, 0.05f);
    // UnSlerp goes past the end, 1.5 * 60 = 90, while Lerp below stops at its end and stays at 60
    // for t = 3.
    EXPECT_NEAR(Q::Ang(Q::O, Q::UnSlerp(Q::O, Q::Euler(0, 60, 0), 1.5f)), 90, 0.05f);
    EXPECT_NEAR(Q::Ang(Q::O, Q::Lerp(Q::O, Q::Euler(0, 60, 0), 3)), 60, 0.05f);
    EXPECT_NEAR(Q::Ang(Q::O, Q::Rot(Q::O, Q::Euler(0, 60, 0), 15)), 15, 0.05f);
}

TEST(Tf, ConstructorsStoreEulerAnglesAndDefaults) {
    Tf none;
    EXPECT_EQ(none.t, Vector3(0, 0, 0));
    EXPECT_EQ(none.r, Vector3(0, 0, 0));
    EXPECT_EQ(none.s, Vector3(1, 1, 1));
    Tf at(Vector3{1, 2, 3});
    EXPECT_EQ(at.t, Vector3(1, 2, 3));
    EXPECT_EQ(at.s, Vector3(1, 1, 1));
    Tf fromQ({0, 0, 0}, Q::Euler(10, 20, 30), {2, 2, 2});
    // Angles recovered from a quaternion carry rounding, hence the tolerance; angles handed over
    // as a Vector3 are stored untouched and compared exactly further down.
    ExpectNear(fromQ.r, {10, 20, 30}, 1e-3f);
    EXPECT_EQ(fromQ.s, Vector3(2, 2, 2));
    Tf fromEuler({0, 0, 0}, Vector3{10, 20, 30});
    ExpectSameRotation(fromEuler.q(), Q::Euler(10, 20, 30));
    fromEuler.Set({5, 5, 5}, Q::Euler(0, 90, 0), {3, 3, 3});
    ExpectNear(fromEuler.r, {0, 90, 0}, 1e-3f);
    fromEuler.Set({5, 5, 5}, Vector3{1, 2, 3}, {3, 3, 3});
    EXPECT_EQ(fromEuler.r, Vector3(1, 2, 3));
}

TEST(Tf, PointsGoOutAndBackIn) {
    Tf tf({10, 0, 0}, Vector3{0, 90, 0}, {2, 2, 2});
    // Forward (0, 0, 1) is scaled to (0, 0, 2), turned by yaw 90 to (2, 0, 0) and moved to (12, 0,
    // 0).
    ExpectNear(Tf::Pnt(tf, V3::f), {12, 0, 0});  // scaled, turned, then moved
    // With unequal scales and a turn about all three axes, the way back works only if it undoes
    // the move, the turn and the scale in that order.
    Tf skew({1, 2, 3}, Vector3{10, 20, 30}, {2, 3, 4});
    for (Vector3 p : {Vector3{0.5f, -1, 7}, Vector3{0, 0, 0}, Vector3{-3, 2, 1}}) {
        ExpectNear(Tf::InvPnt(skew, Tf::Pnt(skew, p)), p);
    }
}

TEST(Tf, DirectionsRotationsAndLookAt) {
    ExpectNear(Tf::Dir(Q::Euler(0, 90, 0), V3::f), V3::r);
    ExpectNear(Tf::Dir(Vector3{0, 90, 0}, V3::f), V3::r);
    ExpectNear(Tf::Rot(Vector3{0, 0, 90}, {2, 0, 0}), {0, 2, 0});
    ExpectNear(Tf::Rot(Q::AngAxis(180, V3::u), {2, 0, 1}), {-2, 0, -1});
    Tf tf(Vector3{2, 0, 0});
    // The point is 1 along +x from the pivot; a turn of 90 about up takes that offset to -z,
    // giving (1, 0, -1).
    ExpectNear(Tf::RotAround(tf, {1, 0, 0}, V3::u, 90), {1, 0, -1});
    ExpectNear(Tf::LookAt({1, 1, 1}, {1, 1, 5}) * V3::f, V3::f);
    ExpectNear(Tf::LookAt({0, 0, 0}, {-4, 0, 0}) * V3::f, V3::l);
}
