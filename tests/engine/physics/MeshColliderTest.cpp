// Mesh colliders: static triangle meshes, convex hulls that move, and bad mesh data.
#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using MeshColliderTest = PhysicsTest;

TEST_F(MeshColliderTest, BodiesLandOnATriangleMeshGround) {
    auto* ground = Object("Ground", {0, 0, 0})->AddComponent<MeshCollider>();
    ground->SetMesh({{-10, 0, -10}, {10, 0, -10}, {-10, 0, 10}, {10, 0, 10}}, {0, 2, 1, 1, 2, 3});
    Rigidbody* crate = DynamicBox("Crate", {2, 3, 1});
    Rigidbody* ball = nullptr;
    {
        GameObject* go = Object("Ball", {-2, 3, 1});
        go->AddComponent<SphereCollider>();
        ball = go->AddComponent<Rigidbody>();
    }
    auto* log = crate->gameObject()->AddComponent<ContactLog>();
    Step(150);
    EXPECT_NEAR(crate->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
    EXPECT_EQ(log->Count("collision", "Ground"), 1);
}

TEST_F(MeshColliderTest, AConvexHullOffItsOriginTurnsAboutItsOwnCentre) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* piece = Object("Piece", {0, 3, 0});
    auto* mesh = piece->AddComponent<MeshCollider>();
    mesh->setConvex(true);
    mesh->SetMesh(CubeCorners(0.5f, {3, 0, 0}), CubeTriangles());  // the geometry sits 3 units off the pivot
    auto* rb = piece->AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 3, 0.05f);
    EXPECT_NEAR(mesh->bounds().min().y, 0, 0.03f);  // resting flat on the ground
    EXPECT_GT((rb->rotation() * Vector3::up()).y, 0.9998f);  // upright: it did not tip over a corner
}

TEST_F(MeshColliderTest, ANonConvexMeshFollowsAKinematicBody) {
    GameObject* cradle = Object("Cradle", {0, 0, 0});
    auto* rb = cradle->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    auto* mesh = cradle->AddComponent<MeshCollider>();
    mesh->SetMesh(CubeCorners(1), CubeTriangles());
    Step(1);
    rb->MovePosition({0, 0, 10});
    Step(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 10}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down()));
}

TEST_F(MeshColliderTest, BadMeshDataIsAnErrorAndTheColliderStaysEmpty) {
    std::vector<std::string> errors;
    int listener = Log::AddListener([&](const LogMessage& m) {
        if (m.type == LogType::Error) errors.push_back(m.text);
    });
    auto* mesh = Object("Broken", {0, 0, 0})->AddComponent<MeshCollider>();
    mesh->SetMesh(CubeCorners(1), {0, 1, 8});
    mesh->SetMesh(CubeCorners(1), {0, 1});
    Log::RemoveListener(listener);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Broken"), std::string::npos);
    EXPECT_TRUE(mesh->vertices().empty());
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::down()));
    Step(2);  // an empty collider is simply not there

    mesh->SetMesh(CubeCorners(1), CubeTriangles());
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down()));
}

TEST_F(MeshColliderTest, SwitchingConvexOnAndOffRebuildsTheShape) {
    auto* mesh = Object("Rock", {0, 0, 0})->AddComponent<MeshCollider>();
    // A "U": the hull fills the gap, the triangles do not.
    mesh->SetMesh({{-2, 0, -1}, {-1, 0, -1}, {-2, 2, -1}, {-1, 2, -1}, {1, 0, -1}, {2, 0, -1}, {1, 2, -1}, {2, 2, -1},
                   {-2, 0, 1}, {-1, 0, 1}, {-2, 2, 1}, {-1, 2, 1}, {1, 0, 1}, {2, 0, 1}, {1, 2, 1}, {2, 2, 1}},
                  {2, 3, 10, 3, 11, 10, 6, 7, 14, 7, 15, 14, 1, 4, 9, 4, 12, 9});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);  // down between the arms
    mesh->setConvex(true);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2, 0.02f);  // the hull's top
}

}  // namespace
}  // namespace engine::testing
