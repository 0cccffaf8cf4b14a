/*
 * Samples animation clips onto a three-level rig and checks the resulting local transforms. Clips
 * are built in code or read from JSON, and each curve finds its target by a path relative to the
 * transform passed to SampleAnimation. Sampling writes straight to the transforms, so the tests
 * need no animator and run no frames. The last test feeds in faulty JSON and checks that the error
 * names the exact field.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationError.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

// A small rig: root / Body / Arm.
class AnimationClipTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        root = GameObject::Create("Rig")->transform();
        body = GameObject::Create("Body")->transform();
        arm = GameObject::Create("Arm")->transform();
        body->SetParent(root, false);
        arm->SetParent(body, false);
        // A different non-zero value on each axis lets a test tell an axis that was left alone
        // from one that was reset to zero.
        arm->setLocalPosition({5, 6, 7});
    }
    void TearDown() override { Log::SetEcho(true); }

    Runtime runtime;
    Transform* root = nullptr;
    Transform* body = nullptr;
    Transform* arm = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

}  // namespace

TEST_F(AnimationClipTest, MovesAChildFoundByPath) {
    AnimationClip clip("Reach");
    clip.SetVectorKeys("Body/Arm", AnimatedProperty::Position, {{0, {0, 0, 0}}, {2, {4, 0, -2}}},
                       TangentMode::Linear);
    EXPECT_FLOAT_EQ(clip.length(), 2) << "the length defaults to the last key";
    // Time 1 is halfway to the key at 2, so (4, 0, -2) gives (2, 0, -1). Time 10 lies past the
    // end, and this clip holds its last key there.
    clip.SampleAnimation(root, 1);
    ExpectNear(arm->localPosition(), {2, 0, -1});
    ExpectNear(body->localPosition(), {0, 0, 0});
    clip.SampleAnimation(root, 10);
    ExpectNear(arm->localPosition(), {4, 0, -2});
}

TEST_F(AnimationClipTest, AnAxisWithoutACurveKeepsTheObjectsValue) {
    AnimationClip clip("Bob", 1);
    // Axis 1 is y. The line from 0 to 10 gives 5 at time 0.5, replacing the 6 from SetUp, while x
    // and z stay 5 and 7.
    clip.SetCurve("Body/Arm", AnimatedProperty::Position, 1, AnimationCurve::Linear(0, 0, 1, 10));
    clip.SampleAnimation(root, 0.5f);
    ExpectNear(arm->localPosition(), {5, 5, 7});
}

TEST_F(AnimationClipTest, RotationsFromEulerCurvesAndQuaternionKeys) {
    AnimationClip euler("Turn", 1);
    // An empty path addresses the transform being sampled, here the root itself.
    euler.SetVectorKeys("", AnimatedProperty::Rotation, {{0, {0, 0, 0}}, {1, {0, 90, 0}}},
                        TangentMode::Linear);
    euler.SampleAnimation(root, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(root->localRotation(), Quaternion::Euler(0, 45, 0)), 0, 0.05f);

    AnimationClip quats("Spin", 1);
    quats.SetRotationKeys("Body", {{0, Quaternion::identity()}, {1, Quaternion::Euler(0, 0, 120)}});
    // A quarter of the way through a 120 degree turn is 30 degrees, which shows that quaternion
    // keys are interpolated evenly by angle.
    quats.SampleAnimation(root, 0.25f);
    EXPECT_NEAR(Quaternion::Angle(body->localRotation(), Quaternion::Euler(0, 0, 30)), 0, 0.05f);
}

TEST_F(AnimationClipTest, MissingPathsAreSkipped) {
    AnimationClip clip("Broken", 1);
    // There is no Leg under Body. This curve is added ahead of the valid one, so giving up at the
    // missing path could leave Body unscaled.
    clip.SetVectorKeys("Body/Leg", AnimatedProperty::Scale, {{0, {2, 2, 2}}});
    clip.SetVectorKeys("Body", AnimatedProperty::Scale, {{0, {3, 3, 3}}});
    clip.SampleAnimation(root, 0);
    ExpectNear(body->localScale(), {3, 3, 3});
}

TEST_F(AnimationClipTest, ReadsCurvesFromContent) {
    // Keys come in three forms here: an object with time and value, a pair [time, value], and four
    // numbers that add the in and out slopes. A property such as scale.y drives a single axis, and
    // a curve without a path acts on the root.
    auto clip = AnimationClip::FromJson(nlohmann::json::parse(R"({
        "name": "Wave", "loop": true,
        "curves": [
            {"path": "Body/Arm", "property": "position", "interpolation": "linear",
             "keys": [{"time": 0, "value": [0, 0, 0]}, [1, [2, 4, 6]]]},
            {"path": "Body", "property": "scale.y", "keys": [[0, 1], [1, 3, 2, 2]]},
            {"property": "quaternion", "keys": [[0, [0, 0, 0, 1]], [1, [0, 0.7071068, 0, 0.7071068]]]}
        ]})"),
                                        "Wave.json");
    EXPECT_EQ(clip->name(), "Wave");
    EXPECT_TRUE(clip->loop());
    EXPECT_FLOAT_EQ(clip->length(), 1);
    clip->SampleAnimation(root, 0.5f);
    ExpectNear(arm->localPosition(), {1, 2, 3});
    // Halfway between 1 and 3 the Hermite values average to 2. The in slope of 2 takes away 0.125
    // * 2 = 0.25, and the first key, given no slopes, adds nothing, which leaves 1.75.
    EXPECT_NEAR(body->localScale().y, 1.75f, 1e-4f)
        << "Hermite with the in slope of the second key";
    EXPECT_NEAR(body->localScale().x, 1, 1e-6f);
    // The second quaternion key is 90 degrees about y, so half the time gives 45.
    EXPECT_NEAR(Quaternion::Angle(root->localRotation(), Quaternion::Euler(0, 45, 0)), 0, 0.05f);
}

TEST_F(AnimationClipTest, BadCurvesNameTheField) {
    struct Bad {
        const char* json;
        const char* message;
    };
    const Bad cases[] = {
        {R"({"curves": [{"property": "colour", "keys": [[0, 1]]}]})",
         "Wave.json: curves[0].property: unknown property 'colour'"},
        {R"({"curves": [{"property": "position", "keys": [[0, [1, 2]]]}]})",
         "Wave.json: curves[0].keys[0].value: expected [x, y, z]"},
        {R"({"curves": [{"property": "position", "keys": []}]})",
         "Wave.json: curves[0].keys: a curve needs at least one key"},
        {R"({"curves": [{"property": "quaternion", "interpolation": "smooth", "keys": [[0, [0, 0, 0, 1]]]}]})",
         "Wave.json: curves[0].interpolation: unknown interpolation 'smooth' for quaternions"},
        {R"({"lenght": 2})", "Wave.json: unknown field 'lenght'"},
    };
    for (const Bad& b : cases) {
        try {
            AnimationClip::FromJson(nlohmann::json::parse(b.json), "Wave.json");
            // Reached only when FromJson did not throw; without it, wrongly accepted JSON would
            // pass unnoticed. An exception of another type is not caught here and fails the test
            // by itself.
            ADD_FAILURE() << "accepted " << b.json;
        } catch (const AnimationError& e) {
            EXPECT_THAT(e.what(), HasSubstr(b.message)) << b.json;
        }
    }
}
