#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Math.h"

using namespace engine;

namespace {

// Compares axis by axis, so eps bounds the error of each component and not the distance between
// the points.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST(Quaternion, HeadingNinetyFacesRight) {
    ExpectNear(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right());
    ExpectNear(Quaternion::AngleAxis(90, Vector3::up()) * Vector3::forward(), Vector3::right());
}

TEST(Quaternion, EulerAppliesZThenXThenY) {
    Vector3 e{30, 40, 50};
    // A product of quaternions applies its rightmost factor first, so the z turn stands last here.
    Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up()) *
                          Quaternion::AngleAxis(e.x, Vector3::right()) *
                          Quaternion::AngleAxis(e.z, Vector3::forward());
    Vector3 v{0.3f, -0.7f, 0.2f};
    ExpectNear(Quaternion::Euler(e) * v, composed * v);
}

TEST(Quaternion, EulerAnglesRoundTrip) {
    struct Case {
        Vector3 euler;
    };
    for (Vector3 e : {Vector3{10, 20, 30}, Vector3{350, 0, 0}, Vector3{0, 270, 0},
                      Vector3{45, 135, 300}, Vector3{80, 10, 5}}) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion back = Quaternion::Euler(q.eulerAngles());
        EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << " " << e.y << " " << e.z;
        ExpectNear(q.eulerAngles(), e, 0.01f);
    }
}

TEST(Quaternion, EulerAnglesAtGimbalLockStillRebuildTheRotation) {
    for (Vector3 e :
         {Vector3{90, 30, 20}, Vector3{270, 30, 20}, Vector3{-90, 200, 100}, Vector3{90, 0, 0}}) {
        Quaternion q = Quaternion::Euler(e);
        EXPECT_LT(Quaternion::Angle(q, Quaternion::Euler(q.eulerAngles())), 0.01f)
            << e.x << " " << e.y;
        EXPECT_NEAR(std::fmod(q.eulerAngles().x + 360.0f, 360.0f), std::fmod(e.x + 360.0f, 360.0f),
                    0.005f);
    }
}

TEST(Quaternion, AngleOfTheNegatedQuaternionIsZero) {
    Quaternion q = Quaternion::Euler(10, 20, 30);
    EXPECT_EQ(Quaternion::Angle(q, Quaternion{-q.x, -q.y, -q.z, -q.w}), 0.0f);
    // z is applied first, so changing it from 30 to 40 differs by a turn of exactly 10 degrees,
    // whatever x and y are.
    EXPECT_NEAR(Quaternion::Angle(q, Quaternion::Euler(10, 20, 40)), 10.0f, 0.05f);
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUp) {
    Vector3 fwd = Vector3{1, 0, 1}.normalized();
    Quaternion q = Quaternion::LookRotation(fwd);
    ExpectNear(q * Vector3::forward(), fwd);
    // The direction is level, so the up vector stays straight up.
    EXPECT_NEAR((q * Vector3::up()).y, 1.0f, 1e-4f);
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Looking along up leaves no sideways direction to derive from the up vector, so only the
    // forward direction is checked.
    ExpectNear(Quaternion::LookRotation(Vector3::up()) * Vector3::forward(), Vector3::up());
}

TEST(Quaternion, FromToRotationHandlesOppositeDirections) {
    ExpectNear(Quaternion::FromToRotation(Vector3::forward(), Vector3::back()) * Vector3::forward(),
               Vector3::back());
    ExpectNear(Quaternion::FromToRotation(Vector3::up(), Vector3::right()) * Vector3::up(),
               Vector3::right());
}

TEST(Quaternion, SlerpHalfwayIsHalfTheAngle) {
    Quaternion a = Quaternion::identity(), b = Quaternion::Euler(0, 90, 0);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 0.5f)), 45.0f, 0.05f);
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, b, 2.0f)), 90.0f, 0.05f);  // clamped
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::RotateTowards(a, b, 10)), 10.0f, 0.05f);
}

TEST(Matrix4x4, TrsInverseUndoesIt) {
    // The uneven scale matters: with it, the inverse is not just the transposed rotation with a
    // reversed translation.
    Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler(10, 20, 30), {2, 3, 4});
    Vector3 p{0.5f, -1, 7};
    ExpectNear(m.inverse().MultiplyPoint3x4(m.MultiplyPoint3x4(p)), p);
    Matrix4x4 id = m * m.inverse();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(id.c[i], Matrix4x4::identity().c[i], 1e-5f);
    EXPECT_EQ(Matrix4x4{}.inverse(), Matrix4x4{});  // singular gives zero
}

TEST(Matrix4x4, TrsAppliesScaleThenRotationThenTranslation) {
    Matrix4x4 m = Matrix4x4::TRS({10, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    // Forward is scaled to length 2, turned to (2, 0, 0) and then moved to (12, 0, 0). Moving
    // before turning would give another point. MultiplyVector leaves the translation out and stops
    // at (2, 0, 0).
    ExpectNear(m.MultiplyPoint3x4(Vector3::forward()), Vector3{12, 0, 0});
    ExpectNear(m.MultiplyVector(Vector3::forward()), Vector3{2, 0, 0});
}

TEST(Matrix4x4, PerspectiveViewPutsAPointAheadInsideClipSpace) {
    Matrix4x4 vp = Matrix4x4::Perspective(60, 1, 0.1f, 100) *
                   Matrix4x4::View({0, 0, -10}, Quaternion::identity());
    Vector3 ndc = vp.MultiplyPoint({0, 0, 0});
    EXPECT_NEAR(ndc.x, 0, 1e-5f);
    EXPECT_NEAR(ndc.y, 0, 1e-5f);
    EXPECT_GT(ndc.z, -1);
    EXPECT_LT(ndc.z, 1);
    EXPECT_GT(vp.MultiplyPoint({1, 0, 0}).x, 0);  // +x is right on screen
}

TEST(Bounds, ContainsIncludesFacesAndIntersectRay) {
    // The arguments are centre and full size, so the box runs from -1 to 1 on each axis.
    Bounds b({0, 0, 0}, {2, 2, 2});
    EXPECT_TRUE(b.Contains({1, 1, 1}));
    EXPECT_FALSE(b.Contains({1.01f, 0, 0}));
    b.Encapsulate(Vector3{3, 0, 0});
    EXPECT_EQ(b.max().x, 3);
    float d = 0;
    EXPECT_TRUE(b.IntersectRay(Ray({-10, 0, 0}, {1, 0, 0}), d));
    // Encapsulate moved only the far side in x, so the ray from -10 still enters at x = -1, after
    // 9 units. The second ray passes above the top at y = 1.
    EXPECT_NEAR(d, 9, 1e-5f);
    EXPECT_FALSE(b.IntersectRay(Ray({-10, 5, 0}, {1, 0, 0}), d));
}

TEST(Vector3, NormalizedOfTinyVectorIsZero) {
    EXPECT_EQ(Vector3(1e-6f, 0, 0).normalized(), Vector3::zero());
    EXPECT_EQ(Vector3(0, 3, 4).normalized(), Vector3(0, 0.6f, 0.8f));
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {3, 4, 0}, 5), Vector3(3, 4, 0));
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90,
                1e-4f);
}

TEST(Vector3, OrthoNormalizeOfParallelInputsStillGivesABasis) {
    // All three lie on the y axis, so removing the part along n leaves nothing of t or b, and
    // replacement directions have to be found.
    Vector3 n{0, 3, 0}, t{0, -2, 0}, b{0, 5, 0};
    Vector3::OrthoNormalize(n, t, b);
    for (Vector3 v : {n, t, b}) EXPECT_NEAR(v.magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(n, t), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(n, b), 0.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(t, b), 0.0f, 1e-5f);
}

TEST(Color, HsvRoundTrip) {
    // Green is the largest channel: the value is 0.6, the saturation (0.6 - 0.2) / 0.6, about
    // 0.67, and the hue 150 degrees.
    Color c{0.2f, 0.6f, 0.4f};
    float h, s, v;
    Color::RGBToHSV(c, h, s, v);
    Color back = Color::HSVToRGB(h, s, v);
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-5f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
}
