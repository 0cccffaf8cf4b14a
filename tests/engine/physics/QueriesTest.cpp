// Ray casts and sphere overlaps: closest hits, normals, layer masks, triggers, compound
// parts, and the world boxes colliders report.
#include <cmath>

#include "PhysicsFixture.h"

namespace engine::testing {
namespace {

using QueriesTest = PhysicsTest;

TEST_F(QueriesTest, ARayReportsTheClosestHit) {
    BoxCollider* nearBox = StaticBox("Near", {0, 0, 5}, Vector3::one());
    StaticBox("Far", {0, 0, 10}, Vector3::one());
    RaycastHit hit;
    ASSERT_TRUE(
        Physics::Raycast(Vector3::zero(), {0, 0, 2}, hit));  // the direction need not be unit
    EXPECT_EQ(hit.collider, nearBox);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.transform(), nearBox->transform());
    EXPECT_EQ(hit.rigidbody(), nullptr);

    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.4f));  // too short
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.6f));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::back()));
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::zero()));
}

// The mask has one bit per layer, and the expected value is the name of the object the ray should
// meet first.
struct MaskCase {
    const char* name;
    int mask;
    const char* expected;  // "" for no hit
};

// Failures name the case, not its bytes.
void PrintTo(const MaskCase& c, std::ostream* os) { *os << c.name; }

// Joins the physics fixture with a parameter, so each mask runs against a freshly built stack of
// boxes.
class RayMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RayMaskTest, OnlyLayersInTheMaskAreHit) {
    StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10}, 10);
    StaticBox("Rock", {0, 2, 0}, Vector3::one(), 11);
    StaticBox("Ignored", {0, 4, 0}, Vector3::one(), 2);  // the "ignore raycast" layer
    RaycastHit hit;
    bool any =
        Physics::Raycast({0, 10, 0}, Vector3::down(), hit, Physics::Infinity, GetParam().mask);
    EXPECT_EQ(any ? hit.collider->gameObject()->name() : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, RayMaskTest,
    ::testing::Values(MaskCase{"Default", Physics::DefaultRaycastLayers, "Rock"},
                      MaskCase{"All", Physics::AllLayers, "Ignored"},
                      MaskCase{"GroundOnly", 1 << 10, "Ground"},
                      MaskCase{"RockOnly", 1 << 11, "Rock"}, MaskCase{"None", 0, ""},
                      MaskCase{"OtherLayer", 1 << 12, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QueriesTest, TriggersAreHitUnlessAskedNotTo) {
    BoxCollider* zone = StaticBox("Zone", {0, 0, 3}, Vector3::one());
    zone->setIsTrigger(true);
    BoxCollider* wall = StaticBox("Wall", {0, 0, 6}, Vector3::one());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, zone);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, Physics::Infinity,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.collider, wall);
    Physics::setQueriesHitTriggers(false);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, wall);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, Physics::Infinity,
                                 Physics::DefaultRaycastLayers, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, zone);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.1f).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 0.1f, Physics::AllLayers,
                                     QueryTriggerInteraction::Collide)
                  .size(),
              1u);
}

class SlopeTest : public PhysicsTest, public ::testing::WithParamInterface<float> {};

TEST_P(SlopeTest, TheNormalOfASlopedSurfaceFollowsTheSlope) {
    float angle = GetParam();
    BoxCollider* ramp = StaticBox("Ramp", {0, 0, 0}, {10, 1, 10});
    ramp->transform()->setRotation(Quaternion::Euler(0, 0, angle));
    RaycastHit hit;
    // The ray is off the ramp's centre, so the height it hits depends on the angle. At 30 degrees
    // the normal is (-0.5, 0.866, 0) and the hit is near y = 0.75: -0.5 * 0.3 + 0.866 * 0.75 =
    // 0.5, half the box's thickness.
    ASSERT_TRUE(Physics::Raycast({0.3f, 10, 0.2f}, Vector3::down(), hit));
    Vector3 expected = Quaternion::Euler(0, 0, angle) * Vector3::up();
    EXPECT_NEAR(Vector3::Angle(hit.normal, expected), 0, 0.05f);
    EXPECT_NEAR(hit.normal.magnitude(), 1, 1e-5f);
    // The point lies on the slope's top face.
    EXPECT_NEAR(Vector3::Dot(hit.point - Vector3::zero(), expected), 0.5f, 1e-3f);
}

// Zero is the flat case, and the negative angle tilts the normal towards +x instead of -x.
INSTANTIATE_TEST_SUITE_P(Angles, SlopeTest, ::testing::Values(0.0f, 15.0f, 30.0f, -40.0f));

TEST_F(QueriesTest, ARayStartingInsideAColliderDoesNotReportIt) {
    StaticBox("Around", {0, 0, 0}, {2, 2, 2});
    BoxCollider* beyond = StaticBox("Beyond", {0, 0, 5}, Vector3::one());
    RaycastHit hit;
    // The ray leaves the first box through its face at z = 1. That exit is not a hit either, so
    // the cast goes on to the box at z = 5.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_EQ(hit.collider, beyond);
}

TEST_F(QueriesTest, RaysHitTriangleMeshesAndThePartOfACompound) {
    GameObject* terrain = Object("Terrain", {0, 0, 0}, 10);
    // Both triangles are wound so that their normals point up, along (-1, 2, 0), towards the ray
    // that comes from above.
    auto* mesh = terrain->AddComponent<MeshCollider>();
    // A ramp rising along x: y = x / 2.
    mesh->SetMesh({{-10, -5, -10}, {10, 5, -10}, {-10, -5, 10}, {10, 5, 10}}, {0, 2, 1, 1, 2, 3});
    RaycastHit hit;
    // At x = 4 the surface is at y = 2, a distance of 8 and well within the limit of 20.
    ASSERT_TRUE(Physics::Raycast({4, 10, 0}, Vector3::down(), hit, 20, 1 << 10));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 2, 1e-3f);
    EXPECT_NEAR(Vector3::Angle(hit.normal, Vector3(-1, 2, 0).normalized()), 0, 0.05f);

    GameObject* ship = Object("Ship", {0, 20, 0});
    auto* rb = ship->AddComponent<Rigidbody>();
    rb->setIsKinematic(true);
    ship->AddComponent<BoxCollider>()->setSize({4, 1, 2});
    GameObject* mast = Object("Mast", {1, 22, 0}, 9);
    // SetParent keeps the world position here, so the mast spans y = 20.5 to 23.5 and stands on
    // the hull's top face.
    mast->transform()->SetParent(ship->transform());
    auto* mastBox = mast->AddComponent<BoxCollider>();
    mastBox->setSize({0.2f, 3, 0.2f});
    ASSERT_TRUE(Physics::Raycast({1, 30, 0}, Vector3::down(), hit));
    EXPECT_EQ(hit.collider, mastBox);
    // The collider names the part that was hit, while the rigidbody and the transform are those of
    // the body that owns it, here the ship.
    EXPECT_EQ(hit.rigidbody(), rb);
    EXPECT_EQ(hit.transform(), ship->transform());
    // Without the mast's layer the ray goes on to the hull.
    ASSERT_TRUE(Physics::Raycast({1, 30, 0}, Vector3::down(), hit, Physics::Infinity, ~(1 << 9)));
    EXPECT_EQ(hit.collider, ship->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.point.y, 20.5f, 1e-3f);
}

TEST_F(QueriesTest, QueriesSeeChangesMadeThisFrame) {
    BoxCollider* box = StaticBox("Box", {0, 0, 5}, Vector3::one());
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    // No step runs between the move and the cast, so the world has to take up changed transforms
    // before it answers a query.
    box->transform()->setPosition({0, 5, 5});
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    Rigidbody* rb = DynamicBox("Body", {0, 0, 8});
    Step(1);
    // The physics engine already holds a pose for this body from the step, and the transform set
    // by code must replace it before the next query.
    rb->transform()->setPosition({3, 0, 8});  // a teleport between steps
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    EXPECT_EQ(Physics::OverlapSphere({3, 0, 8}, 0.1f).size(), 1u);
    box->setEnabled(false);
    // The box was moved to (0, 5, 5), straight ahead of this ray, so only its being disabled
    // explains the miss.
    EXPECT_FALSE(Physics::Raycast({0, 5, 0}, Vector3::forward()));
}

TEST_F(QueriesTest, OverlapSphereFindsEveryTouchingColliderOnTheMaskInCreationOrder) {
    constexpr int kItems = 12;
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20}, 10);
    // The near faces of C and A are 0.7 from the sphere's centre, within a radius of 1 but not
    // 0.5. C is created before A, although A has the lower x, so the order of the results cannot
    // come from position.
    Rigidbody* c = FloatingBox("C", {1.2f, 0.5f, 0});
    c->gameObject()->setLayer(kItems);
    Rigidbody* a = FloatingBox("A", {-1.2f, 0.5f, 0});
    a->gameObject()->setLayer(kItems);
    Rigidbody* far = FloatingBox("Far", {4, 0.5f, 0});
    far->gameObject()->setLayer(kItems);
    Step(1);
    auto found = Physics::OverlapSphere({0, 0.5f, 0}, 1.0f, 1 << kItems);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->gameObject()->name(), "C");  // created first
    EXPECT_EQ(found[1]->gameObject()->name(), "A");
    // The default mask adds the ground: its top is at y = 0, half a unit below the sphere's
    // centre.
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 1.0f).size(), 3u);  // the ground too
    EXPECT_EQ(Physics::OverlapSphere({0, 0.5f, 0}, 0.5f, 1 << kItems).size(), 0u);  // 0.2 short
    // The sphere lies wholly within the box and touches none of its faces, yet it still counts as
    // an overlap.
    EXPECT_EQ(Physics::OverlapSphere({4, 0.5f, 0}, 0.1f, 1 << kItems).size(), 1u);  // centre inside
}

TEST_F(QueriesTest, OverlapSphereReportsEachPartOfABodyOnItsOwnLayer) {
    GameObject* root = Object("Cart", {0, 0, 0}, 3);
    root->AddComponent<Rigidbody>()->setUseGravity(false);
    root->AddComponent<BoxCollider>();
    GameObject* part = Object("Part", {2, 0, 0}, 5);
    part->transform()->SetParent(root->transform());
    auto* partBox = part->AddComponent<BoxCollider>();
    // The sphere spans x from 0 to 2. The cart's box ends at 0.5 and the part's begins at 1.5, so
    // it reaches both.
    auto both = Physics::OverlapSphere({1, 0, 0}, 1.0f);
    EXPECT_EQ(both.size(), 2u);
    // The part is filtered by its own layer, 5, and not by the layer of the object that carries
    // the rigidbody.
    auto parts = Physics::OverlapSphere({1, 0, 0}, 1.0f, 1 << 5);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0], partBox);
}

TEST_F(QueriesTest, BoundsAreWorldBoxesFollowingTransforms) {
    GameObject* parent = Object("Parent", {10, 0, 0});
    parent->transform()->setLocalScale({2, 2, 2});
    GameObject* child = Object("Child", {10, 0, 0});
    // Passing false keeps the local values instead of the world pose, so the position and rotation
    // set next are relative to a parent scaled by 2.
    child->transform()->SetParent(parent->transform(), false);
    child->transform()->setLocalPosition({1, 0, 0});
    child->transform()->setLocalRotation(Quaternion::Euler(0, 90, 0));
    auto* box = child->AddComponent<BoxCollider>();
    box->setSize({2, 1, 4});
    box->setCenter({0, 1, 0});
    // The half sizes (1, 0.5, 2) double to (2, 1, 4), and the quarter turn about y swaps x and z.
    // The centre is at x = 10 + 2 * 1 and y = 2 * 1, since the parent's scale applies to the
    // child's offset and the collider's centre too.
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 12, 1e-4f);
    EXPECT_NEAR(b.center.y, 2, 1e-4f);
    EXPECT_NEAR(b.extents.x, 4, 1e-4f);  // the 4 along local z now lies along x, doubled
    EXPECT_NEAR(b.extents.y, 1, 1e-4f);
    EXPECT_NEAR(b.extents.z, 2, 1e-4f);

    auto* sphere = Object("Ball", {0, 3, 0})->AddComponent<SphereCollider>();
    sphere->transform()->setLocalScale({1, 3, 2});
    // A sphere stays a sphere under uneven scale: the default radius 0.5 times 3 gives 1.5 on all
    // axes.
    EXPECT_NEAR(sphere->bounds().extents.x, 1.5f, 1e-5f);  // the largest axis scales the radius

    auto* capsule = Object("Pill", {0, 0, 0})->AddComponent<CapsuleCollider>();
    capsule->setDirection(0);
    // A default capsule is 2 high with radius 0.5, so laying it along x puts the half height
    // there.
    EXPECT_NEAR(capsule->bounds().extents.x, 1, 1e-5f);
    EXPECT_NEAR(capsule->bounds().extents.y, 0.5f, 1e-5f);

    auto* mesh = Object("Mesh", {0, 0, 0})->AddComponent<MeshCollider>();
    mesh->SetMesh(CubeCorners(0.5f, {0, 1, 0}), CubeTriangles());
    // The cube is centred at y = 1 and spans 0.5 to 1.5, so the bounds include the offset stored
    // in the vertices.
    EXPECT_TRUE(mesh->bounds().Contains({0, 1.4f, 0}));
    EXPECT_NEAR(mesh->bounds().min().y, 0.5f, 1e-5f);
}

TEST_F(QueriesTest, AttachedRigidbodyIsTheNearestEnabledOneUpTheHierarchy) {
    GameObject* root = Object("Root", {0, 0, 0});
    auto* rootBody = root->AddComponent<Rigidbody>();
    GameObject* mid = Object("Mid", {0, 0, 0});
    mid->transform()->SetParent(root->transform());
    GameObject* leaf = Object("Leaf", {0, 0, 0});
    leaf->transform()->SetParent(mid->transform());
    auto* box = leaf->AddComponent<BoxCollider>();
    // The answer follows the hierarchy as it stands at the call. A body added, disabled or
    // unparented shows at once, without a step in between.
    EXPECT_EQ(box->attachedRigidbody(), rootBody);
    auto* midBody = mid->AddComponent<Rigidbody>();
    EXPECT_EQ(box->attachedRigidbody(), midBody);
    midBody->setEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), rootBody);
    // The step rebuilds nothing differently: a disabled body between the collider and the root is
    // still passed over.
    Step(1);
    EXPECT_EQ(box->attachedRigidbody(), rootBody);
    leaf->transform()->SetParent(nullptr);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine::testing
