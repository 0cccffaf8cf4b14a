#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Instantiate.h"
#include "engine/physics/PhysicsTypes.h"

using namespace engine;
using namespace engine::testing;

namespace {

class PhysicsTypesTest : public PhysicsTest {
protected:
    void SetUp() override {
        RegisterCoreTypes();
        RegisterPhysicsTypes();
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
    auto* reach = crate->transform()->Find("Reach")->gameObject()->GetComponent<SphereCollider>();
    EXPECT_TRUE(reach->isTrigger());
    EXPECT_EQ(reach->radius(), 2.0f);
    auto* shard = crate->transform()->Find("Shard")->gameObject()->GetComponent<MeshCollider>();
    EXPECT_TRUE(shard->convex());
    EXPECT_EQ(shard->vertices().size(), 4u);
    EXPECT_EQ(shard->triangles().size(), 12u);
    // It is a real body: it falls.
    Step(10);
    EXPECT_LT(crate->transform()->position().y, 5.0f);
}
