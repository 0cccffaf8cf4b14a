// The physics debug view: line segments along every collider's outline.
#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using DebugLinesTest = PhysicsTest;

// Collected without a single Step, so the lines must reflect a collider that was only just
// created.
TEST_F(DebugLinesTest, ABoxIsDrawnAlongItsEdgesInItsKindsColour) {
    StaticBox("Crate", {5, 1, 0}, {2, 2, 2});
    std::vector<PhysicsDebugLine> lines;
    world.CollectDebugLines(lines);
    ASSERT_EQ(lines.size(), 12u);
    for (const PhysicsDebugLine& l : lines) {
        // With centre (5, 1, 0) and half size 1, an end that is 1 away on all three axes can only
        // be a corner.
        for (Vector3 p : {l.from, l.to}) {
            EXPECT_NEAR(std::fabs(p.x - 5), 1, 1e-4f);
            EXPECT_NEAR(std::fabs(p.y - 1), 1, 1e-4f);
            EXPECT_NEAR(std::fabs(p.z), 1, 1e-4f);
        }
        // Corner to corner, length 2 leaves only edges: a face diagonal would be about 2.83.
        EXPECT_NEAR((l.to - l.from).magnitude(), 2, 1e-4f);
        EXPECT_EQ(l.color.g, 1.0f);  // static: green
        EXPECT_EQ(l.color.r, 0.0f);
    }
}

TEST_F(DebugLinesTest, EveryKindOfColliderShowsUp) {
    StaticBox("Zone", {0, 0, 0}, Vector3::one())->setIsTrigger(true);
    DynamicBox("Crate", {3, 0, 0});
    Object("Ball", {6, 0, 0})->AddComponent<SphereCollider>();
    Object("Pill", {9, 0, 0})->AddComponent<CapsuleCollider>();
    auto* mesh = Object("Mesh", {12, 0, 0})->AddComponent<MeshCollider>();
    mesh->SetMesh(CubeCorners(0.5f), CubeTriangles());
    std::vector<PhysicsDebugLine> lines;
    world.CollectDebugLines(lines);
    for (float x : {0.0f, 3.0f, 6.0f, 9.0f, 12.0f}) {
        int near = 0;
        // Neighbours stand 3 apart and each window is 2.02 wide, so a segment start counts for one
        // collider at most and none can pass on another's lines.
        for (const PhysicsDebugLine& l : lines) near += std::fabs(l.from.x - x) < 1.01f;
        EXPECT_GT(near, 0) << "nothing drawn near x = " << x;
    }
}

}  // namespace
}  // namespace engine::testing
