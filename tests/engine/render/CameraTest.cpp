// Camera conversions between world and screen, headless (Screen's size, no GL).
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

// Checks the conversions between world positions and screen pixels, and the choice of the main
// camera, using one tilted camera that SetUp builds afresh for each test. The screen is 540 by
// 960, so a point on the view axis must land at (270, 480), with y growing upwards and z holding
// the depth along the camera's forward axis. The Runtime member is constructed with the fixture,
// before SetUp creates the first object.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(540, 960);
        auto* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        // Pitched, yawed and away from the origin, so a conversion that ignored the position or
        // the rotation would not pass by chance.
        go->transform()->SetPositionAndRotation({1, 12, -9}, Quaternion::Euler(50, 20, 0));
        cam = go->AddComponent<Camera>();
    }
    // The screen size is static and outlives the fixture, so a test that resizes it would
    // otherwise affect later ones.
    void TearDown() override { Screen::Set(540, 960); }

    Runtime runtime;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, PointAheadLandsInTheMiddle) {
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 7;
    Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 270, 1e-3f);
    EXPECT_NEAR(s.y, 480, 1e-3f);
    EXPECT_NEAR(s.z, 7, 1e-4f);
}

TEST_F(CameraTest, RightAndUpGoRightAndUpOnScreen) {
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 10;
    Vector3 r = cam->WorldToScreenPoint(ahead + cam->transform()->right());
    Vector3 u = cam->WorldToScreenPoint(ahead + cam->transform()->up());
    EXPECT_GT(r.x, 270);
    EXPECT_NEAR(r.y, 480, 1e-2f);
    EXPECT_GT(u.y, 480);
    EXPECT_NEAR(u.x, 270, 1e-2f);
    // The top edge of the view is half the field of view above the axis.
    Vector3 top =
        cam->WorldToScreenPoint(ahead + cam->transform()->up() * (10 * std::tan(30 * kDeg2Rad)));
    EXPECT_NEAR(top.y, 960, 1e-2f);
}

TEST_F(CameraTest, ScreenToWorldInvertsWorldToScreen) {
    const Vector3 points[] = {{0, 0, 0}, {3, 1, 4}, {-5, 0.5f, 8}, {2, 20, 30}};
    for (Vector3 p : points) {
        Vector3 s = cam->WorldToScreenPoint(p);
        ASSERT_GT(s.z, 0);
        // The depth in s.z is needed here: x and y alone only pick a line through the view.
        Vector3 back = cam->ScreenToWorldPoint(s);
        EXPECT_NEAR((back - p).magnitude(), 0, 1e-3f) << p.x << "," << p.y << "," << p.z;
    }
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughThePoint) {
    Vector3 target{2, 0, 3};
    Vector3 s = cam->WorldToScreenPoint(target);
    Ray ray = cam->ScreenPointToRay(s);
    // Starts on the near plane and hits the target.
    float nearDepth =
        Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward());
    EXPECT_NEAR(nearDepth, cam->nearClipPlane, 1e-4f);
    Vector3 toTarget = target - ray.origin;
    EXPECT_NEAR(Vector3::Cross(ray.direction, toTarget.normalized()).magnitude(), 0, 1e-4f);
    EXPECT_GT(Vector3::Dot(ray.direction, toTarget), 0);
}

TEST_F(CameraTest, BehindTheCameraHasNegativeDepth) {
    Vector3 behind = cam->transform()->position() - cam->transform()->forward() * 3;
    EXPECT_NEAR(cam->WorldToScreenPoint(behind).z, -3, 1e-4f);
}

TEST_F(CameraTest, FollowsTheScreenSize) {
    // The camera already exists at this point, so it has to pick up the new size without being
    // recreated.
    Screen::Set(1280, 720);
    EXPECT_EQ(cam->pixelWidth(), 1280);
    EXPECT_EQ(cam->pixelHeight(), 720);
    EXPECT_FLOAT_EQ(cam->aspect(), 1280.f / 720.f);
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 5;
    EXPECT_NEAR(cam->WorldToScreenPoint(ahead).x, 640, 1e-3f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    auto* other = GameObject::Create("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);
    cam->setEnabled(false);
    // The other camera is enabled but untagged, and the tagged one is disabled, so neither
    // qualifies.
    EXPECT_EQ(Camera::main(), nullptr);
    other->gameObject()->setTag("MainCamera");
    EXPECT_EQ(Camera::main(), other);
    cam->setEnabled(true);
    // Removes the second candidate first, since two enabled tagged cameras would leave the answer
    // open.
    runtime.DestroyImmediate(other->gameObject());
    EXPECT_EQ(Camera::main(), cam);
    // The component itself stays enabled; an inactive object alone is enough to rule it out.
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
