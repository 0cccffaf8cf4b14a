// Mesh colliders: static triangle meshes, convex hulls that move, and bad mesh data; fast thin
// bodies landing on a ground of many small triangles.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"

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
    mesh->SetMesh(CubeCorners(0.5f, {3, 0, 0}),
                  CubeTriangles());  // the geometry sits 3 units off the pivot
    auto* rb = piece->AddComponent<Rigidbody>();
    Step(150);
    EXPECT_NEAR(rb->worldCenterOfMass().x, 3, 0.05f);
    EXPECT_NEAR(mesh->bounds().min().y, 0, 0.03f);  // resting flat on the ground
    EXPECT_GT((rb->rotation() * Vector3::up()).y,
              0.9998f);  // upright: it did not tip over a corner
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
    mesh->SetMesh({{-2, 0, -1},
                   {-1, 0, -1},
                   {-2, 2, -1},
                   {-1, 2, -1},
                   {1, 0, -1},
                   {2, 0, -1},
                   {1, 2, -1},
                   {2, 2, -1},
                   {-2, 0, 1},
                   {-1, 0, 1},
                   {-2, 2, 1},
                   {-1, 2, 1},
                   {1, 0, 1},
                   {2, 0, 1},
                   {1, 2, 1},
                   {2, 2, 1}},
                  {2, 3, 10, 3, 11, 10, 6, 7, 14, 7, 15, 14, 1, 4, 9, 4, 12, 9});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-3f);  // down between the arms
    mesh->setConvex(true);
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 2, 0.02f);  // the hull's top
}

// A flat square at height y, as a mesh.
std::shared_ptr<Mesh> Square(float half, float y) {
    auto m = std::make_shared<Mesh>("Square");
    m->setVertices({{-half, y, -half}, {half, y, -half}, {-half, y, half}, {half, y, half}});
    m->setTriangles({0, 2, 1, 1, 2, 3});
    return m;
}

float HeightBelow(Vector3 from) {
    RaycastHit hit;
    return Physics::Raycast(from, Vector3::down(), hit) ? hit.point.y : -1000;
}

TEST_F(MeshColliderTest, WithoutVerticesTheDrawnMeshIsTheShapeAndItsChangesFollow) {
    GameObject* ground = Object("Ground", {0, 0, 0});
    auto* filter = ground->AddComponent<MeshFilter>();
    auto* collider = ground->AddComponent<MeshCollider>();
    EXPECT_EQ(HeightBelow({0, 10, 0}), -1000) << "no mesh yet: nothing to hit";

    filter->sharedMesh = Square(5, 1);
    EXPECT_NEAR(HeightBelow({0, 10, 0}), 1, 1e-3f);
    EXPECT_EQ(collider->sourceMesh(), filter->sharedMesh.get());
    EXPECT_NEAR(collider->bounds().max().x, 5, 1e-4f);

    // Edited in place (its version moves), then replaced.
    filter->sharedMesh->setVertices({{-5, 3, -5}, {5, 3, -5}, {-5, 3, 5}, {5, 3, 5}});
    EXPECT_NEAR(HeightBelow({0, 10, 0}), 3, 1e-3f);
    filter->sharedMesh = Square(1, 2);
    EXPECT_NEAR(HeightBelow({0, 10, 0}), 2, 1e-3f);
    EXPECT_EQ(HeightBelow({3, 10, 0}), -1000);

    // A mesh of its own wins over the drawn one, and given vertices over both.
    collider->setSharedMesh(Square(4, 0.5f));
    EXPECT_NEAR(HeightBelow({3, 10, 0}), 0.5f, 1e-3f);
    collider->SetMesh(CubeCorners(1), CubeTriangles());
    EXPECT_NEAR(HeightBelow({0, 10, 0}), 1, 1e-3f);
    EXPECT_EQ(HeightBelow({3, 10, 0}), -1000);
    collider->SetMesh({}, {});
    EXPECT_NEAR(HeightBelow({3, 10, 0}), 0.5f, 1e-3f);
}

TEST_F(MeshColliderTest, ShapesOfOneMeshAreBuiltOnceAndSharedAcrossScales) {
    const int before = MeshCollider::sharedShapeDataCount();
    auto mesh = Square(1, 0);
    std::vector<GameObject*> tiles;
    for (int i = 0; i < 4; ++i) {
        GameObject* go = Object("Tile", {float(i) * 10, 0, 0});
        go->transform()->setLocalScale(Vector3::one() * float(i + 1));
        go->AddComponent<MeshFilter>()->sharedMesh = mesh;
        go->AddComponent<MeshCollider>();
        tiles.push_back(go);
    }
    Step(1);
    EXPECT_EQ(MeshCollider::sharedShapeDataCount(), before + 1);
    // Each keeps its own scale: tile 3 is 4 times as wide as the mesh.
    EXPECT_NEAR(HeightBelow({30 + 3.5f, 5, 0}), 0, 1e-3f);
    EXPECT_EQ(HeightBelow({30 + 4.5f, 5, 0}), -1000);

    tiles[0]->GetComponent<MeshCollider>()->setConvex(true);
    Step(1);
    EXPECT_EQ(MeshCollider::sharedShapeDataCount(), before + 2) << "the hull is data of its own";

    for (GameObject* go : tiles) Destroy(go);
    Step(2);  // destroyed at the end of the first frame, the shapes let go at the next sync
    EXPECT_EQ(MeshCollider::sharedShapeDataCount(), before) << "freed with the last user";
}

// A flat disc at y = 0 of rings of triangles round a centre, 40 to a ring, as an island's ground
// is laid out: many small triangles and slivers, whose edges a sinking box meets.
void FanGround(MeshCollider& ground) {
    constexpr int kSectors = 40, kRings = 8;
    constexpr float kRingStep = 1.2f;
    std::vector<Vector3> vs{{0, 0, 0}};
    for (int ring = 1; ring <= kRings; ++ring)
        for (int j = 0; j < kSectors; ++j) {
            const float a = 2 * 3.14159265f * float(j) / kSectors;
            vs.push_back(
                {float(ring) * kRingStep * std::cos(a), 0, float(ring) * kRingStep * std::sin(a)});
        }
    auto at = [](int ring, int j) { return 1 + ring * kSectors + j % kSectors; };
    std::vector<int> ts;
    for (int j = 0; j < kSectors; ++j) ts.insert(ts.end(), {0, at(0, j + 1), at(0, j)});
    for (int ring = 0; ring + 1 < kRings; ++ring)
        for (int j = 0; j < kSectors; ++j) {
            ts.insert(ts.end(), {at(ring, j), at(ring + 1, j + 1), at(ring + 1, j)});
            ts.insert(ts.end(), {at(ring, j), at(ring, j + 1), at(ring + 1, j + 1)});
        }
    ground.SetMesh(vs, ts);
}

// Logs 0.34 thick arriving at 9 units a second cover about half their thickness in a step.
// Tested only where each step ends, some sink past the surface and are pushed out below it;
// swept, they stop on it. The mode may be set before the body is in the world or while it
// falls.
TEST_F(MeshColliderTest, FastThinBodiesStopOnAGroundOfSmallTrianglesOnlyWhenContinuous) {
    FanGround(*Object("Ground", {0, 0, 0})->AddComponent<MeshCollider>());
    const Vector3 size{0.74f, 0.34f, 0.34f};
    enum class When { Never, BeforeTheWorld, WhileFalling };
    const struct Case {
        const char* name;
        When continuous;
    } cases[] = {{"discrete", When::Never},
                 {"continuous from the start", When::BeforeTheWorld},
                 {"continuous once falling", When::WhileFalling}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Rigidbody*> logs;
        for (int i = 0; i < 36; ++i) {
            const Vector3 at{-6.3f + float(i % 6) * 2.3f + 0.1f * float(i / 6), 1.2f,
                             -6.1f + float(i / 6) * 2.3f};
            GameObject* go = Object("Log", at);
            go->SetActive(false);
            go->AddComponent<BoxCollider>()->setSize(size);
            auto* rb = go->AddComponent<Rigidbody>();
            if (c.continuous == When::BeforeTheWorld)
                rb->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
            go->SetActive(true);
            rb->setVelocity({float(i % 3 - 1), -9, float(i / 3 % 3 - 1)});
            logs.push_back(rb);
        }
        Step(1);  // still in the air: the ground is a few steps away
        if (c.continuous == When::WhileFalling)
            for (Rigidbody* rb : logs)
                rb->setCollisionDetectionMode(CollisionDetectionMode::Continuous);
        Step(150);
        int sunk = 0;
        for (Rigidbody* rb : logs) {
            if (rb->position().y < 0)
                ++sunk;
            else
                EXPECT_NEAR(rb->position().y, 0.17f, 0.05f) << "resting on a side";
            Destroy(rb->gameObject());
        }
        Step(1);
        if (c.continuous == When::Never)
            EXPECT_GT(sunk, 0) << "the ground shows the fault, or the other cases prove nothing";
        else
            EXPECT_EQ(sunk, 0);
    }
}

}  // namespace
}  // namespace engine::testing
