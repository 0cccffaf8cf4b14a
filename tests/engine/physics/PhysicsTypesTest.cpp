#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Instantiate.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "tests/support/OneComponentScene.h"

using namespace engine;
using namespace engine::testing;

namespace {

class PhysicsTypesTest : public PhysicsTest {
protected:
    void SetUp() override {
        RegisterCoreTypes();
        RegisterPhysicsTypes();
        RegisterMeshTypes();
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/tests/engine/physics/fixtures");
    }
    void TearDown() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }
};

}  // namespace

TEST_F(PhysicsTypesTest, APrefabCopyHasItsBodyCollidersAndMesh) {
    GameObject* tmpl = Assets::Load<GameObject>("Crate");
    ASSERT_NE(tmpl, nullptr);
    GameObject* crate = Instantiate(*tmpl, Vector3{0, 5, 0}, Quaternion::identity());
    auto* rb = crate->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass(), 3.0f);
    EXPECT_EQ(rb->drag(), 0.5f);
    EXPECT_EQ(rb->constraints(), RigidbodyConstraints::FreezeRotation);
    auto* box = crate->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size(), Vector3(1, 2, 1));
    EXPECT_EQ(box->center(), Vector3(0, 1, 0));
    // Reach and Shard are child objects, so these checks show that Instantiate copies the whole
    // hierarchy and not just the root's components.
    auto* reach = crate->transform()->Find("Reach")->gameObject()->GetComponent<SphereCollider>();
    EXPECT_TRUE(reach->isTrigger());
    EXPECT_EQ(reach->radius(), 2.0f);
    auto* shard = crate->transform()->Find("Shard")->gameObject()->GetComponent<MeshCollider>();
    EXPECT_TRUE(shard->convex());
    EXPECT_EQ(shard->vertices().size(), 4u);
    // Twelve indices make four triangles, which over four vertices is the face count of a
    // tetrahedron.
    EXPECT_EQ(shard->triangles().size(), 12u);
    // It is a real body: it falls.
    Step(10);
    EXPECT_LT(crate->transform()->position().y, 5.0f);
}

TEST_F(PhysicsTypesTest, AMeshColliderTakesAMeshAssetFromContent) {
    GameObject* tmpl = Assets::Load<GameObject>("Ramp");
    ASSERT_NE(tmpl, nullptr) << Assets::lastError().text();
    GameObject* ramp = Instantiate(*tmpl, Vector3{0, 0, 0}, Quaternion::identity());
    auto mesh = Assets::LoadShared<Mesh>("Meshes/Wedge");
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->vertexCount(), 6);
    EXPECT_EQ(mesh->normals().size(), 6u) << "computed when not given";
    // Comparing pointers shows that the collider and this load share one mesh object. Two equal
    // copies would fail.
    EXPECT_EQ(ramp->GetComponent<MeshCollider>()->sharedMesh(), mesh);
    // The slope rises from 0 at z = -2 to 2 at z = 2.
    RaycastHit hit;
    // The surface height is (z + 2) / 2, so a ray at z = 0 lands at 1 and one at z = 1 lands at
    // 1.5.
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 10, 1}, Vector3::down(), hit));
    EXPECT_NEAR(hit.point.y, 1.5f, 1e-3f);
}

TEST_F(PhysicsTypesTest, ABadMeshAssetNamesItsFileAndField) {
    struct Case {
        const char* path;
        const char* field;
        const char* says;
    };
    // The field is a path into the file: triangles[2] is the third index, and for an unknown key
    // it is the misspelt key itself. The last member is only a fragment, so the rest of the
    // message can be reworded freely.
    for (const Case& c : {Case{"BadMeshes/Index", "triangles[2]", "outside the 3 vertices"},
                          Case{"BadMeshes/NoVertices", "vertices", "needs its vertices"},
                          Case{"BadMeshes/Short", "vertices[1]", "expected"},
                          Case{"BadMeshes/Uv", "uv", "one per vertex"},
                          Case{"BadMeshes/Misspelt", "triangle", "no field"},
                          Case{"BadMeshes/Sub", "subMeshes[1]", "multiple of three"}}) {
        EXPECT_EQ(Assets::LoadShared<Mesh>(c.path), nullptr) << c.path;
        const ContentError& e = Assets::lastError();
        // The reported file is the asset path with the resources folder in front and the extension
        // added, relative to the content root.
        EXPECT_EQ(e.file, "resources/" + std::string(c.path) + ".json");
        EXPECT_EQ(e.field, c.field) << e.text();
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.text();
    }
}

// Values a body or collider cannot work with end the load with the field named.
TEST(PhysicsContentChecks, UnusableShapesAndMassesAreContentErrors) {
    RegisterCoreTypes();
    RegisterPhysicsTypes();
    struct Case {
        const char* type;
        const char* fields;
        const char* field;  // null: the values are fine
        const char* says;
    };
    const Case cases[] = {
        {"Rigidbody", R"({"mass": 0})", "mass", "expected a mass above 0, got 0.0"},
        {"Rigidbody", R"({"mass": -2})", "mass", "above 0"},
        {"Rigidbody", R"({"mass": 0.001})", nullptr, ""},
        {"SphereCollider", R"({"radius": -0.5})", "radius", "0 or more"},
        {"SphereCollider", R"({"radius": 0})", nullptr, ""},
        {"CapsuleCollider", R"({"radius": -1})", "radius", "0 or more"},
        {"CapsuleCollider", R"({"height": -1})", "height", "0 or more"},
        {"CapsuleCollider", R"({"direction": 3})", "direction",
         "axis 0 (x), 1 (y) or 2 (z), got 3"},
        {"CapsuleCollider", R"({"direction": -1})", "direction", "got -1"},
        {"CapsuleCollider", R"({"direction": 2, "height": 4})", nullptr, ""},
        {"BoxCollider", R"({"size": [1, -1, 1]})", "size", "0 or more on every axis"},
        {"BoxCollider", R"({"size": [1, 0, 1]})", nullptr, ""},
    };
    OneComponentScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fields);
        ContentError e = scene.Load(c.type, c.fields);
        if (!c.field) {
            EXPECT_FALSE(e) << e.text();
            continue;
        }
        EXPECT_EQ(e.kind, ContentError::Kind::BadValue) << e.text();
        EXPECT_EQ(e.object, "Thing");
        EXPECT_EQ(e.component, c.type);
        EXPECT_EQ(e.field, c.field);
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
    }
}

// A capsule keeps the axis it was given; its shape uses the nearest real axis.
TEST_F(PhysicsTypesTest, ACapsuleAxisOutOfRangeIsKeptButShapedAlongTheNearestAxis) {
    auto* capsule = Object("Capsule", Vector3::zero())->AddComponent<CapsuleCollider>();
    capsule->setHeight(4);
    capsule->setRadius(0.5f);
    // Unlike content loading, which rejects a direction of 3, the setter accepts 7 and stores it.
    // The shape clamps it to 2, the z axis, so the height of 4 lies along z and twice the radius,
    // 1, lies across it.
    capsule->setDirection(7);
    EXPECT_EQ(capsule->direction(), 7);
    Bounds b = capsule->bounds();
    EXPECT_NEAR(b.size().z, 4, 1e-4);
    EXPECT_NEAR(b.size().x, 1, 1e-4);
}
