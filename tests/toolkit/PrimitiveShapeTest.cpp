// Procedural shapes have their mesh from the moment they exist: what collides with the mesh
// meets it in the frame the shape was made, and unchanged fields build nothing again.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderTypes.h"
#include "toolkit/PrimitiveShape.h"
#include "toolkit/ToolkitTypes.h"

using namespace engine;

namespace {

class PrimitiveShapeTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterCoreTypes();
        RegisterPhysicsTypes();
        RegisterRenderTypes();
        RegisterToolkitTypes();
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/tests/toolkit/fixtures");
    }
    void TearDown() override {
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content");
        Log::SetEcho(true);
    }
    static float GroundBelow(Vector3 from) {
        RaycastHit hit;
        return Physics::Raycast(from, Vector3::down(), hit, 100) ? hit.point.y : -1000;
    }
    Runtime runtime;
    PhysicsWorld& world =
        runtime.AddSubsystem<PhysicsWorld>(std::string("/nonexistent/physics.json"));
};

}  // namespace

TEST_F(PrimitiveShapeTest, ARayMeetsAnIslandInTheFrameOfItsInstantiate) {
    runtime.RunFrame(1.0f / 60);
    GameObject* tmpl = Assets::Load<GameObject>("Isle");
    ASSERT_NE(tmpl, nullptr) << Assets::lastError().text();
    GameObject* isle = Instantiate(*tmpl, Vector3{20, 0, 0}, Quaternion::identity());
    // No frame has run since: the top (radius 6 at y 0), the slope, and the sea beyond.
    EXPECT_NEAR(GroundBelow({20, 10, 0}), 0, 1e-3f);
    EXPECT_NEAR(GroundBelow({28, 10, 0}), -1, 0.05f);
    EXPECT_EQ(GroundBelow({31, 10, 0}), -1000);
    EXPECT_EQ(isle->GetComponent<MeshCollider>()->sourceMesh(),
              isle->GetComponent<MeshFilter>()->sharedMesh.get());
}

TEST_F(PrimitiveShapeTest, FieldsSetByCodeAfterCreationAreTakenAndUnchangedOnesBuildNothing) {
    GameObject* go = GameObject::Create("Rock");
    auto* shape = go->AddComponent<PrimitiveShape>();
    ASSERT_NE(shape->mesh, nullptr) << "built at creation";
    EXPECT_NEAR(shape->mesh->bounds().max().x, 0.5f, 1e-4f);
    go->AddComponent<MeshCollider>();
    shape->boxSize = {4, 2, 4};
    shape->rebuildEveryFrame = false;
    runtime.RunFrame(1.0f / 60);  // Start takes the new size
    // The box is centred on its origin, so a width of 4 puts the far side at x 2 and a height of 2
    // puts the top at y 1.
    EXPECT_NEAR(shape->mesh->bounds().max().x, 2, 1e-4f);
    EXPECT_NEAR(GroundBelow({1.5f, 10, 0}), 1, 1e-3f);

    // Two checks work together over the idle frames: the pointer would reveal a replaced mesh, the
    // version one refilled in place.
    const std::uint64_t version = shape->mesh->version();
    const engine::Mesh* scenery = shape->mesh.get();
    shape->rebuildEveryFrame = true;
    for (int i = 0; i < 3; ++i) runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(shape->mesh.get(), scenery);
    EXPECT_EQ(shape->mesh->version(), version) << "nothing changed, nothing rebuilt";
    shape->boxSize = {4, 6, 4};
    runtime.RunFrame(1.0f / 60);
    // Tuned now: it leaves the mesh it shared as scenery for one of its own.
    EXPECT_NE(shape->mesh.get(), scenery);
    EXPECT_NEAR(scenery->bounds().max().y, 1, 1e-4f) << "the shared mesh is left as it was";
    EXPECT_NEAR(GroundBelow({1.5f, 10, 0}), 3, 1e-3f) << "the collider follows the rebuilt mesh";
}

TEST_F(PrimitiveShapeTest, SceneryShapesWithTheSameFieldsShareOneMesh) {
    auto make = [](Vector3 size) {
        auto* s = GameObject::Create("Log")->AddComponent<PrimitiveShape>();
        s->rebuildEveryFrame = false;
        s->boxSize = size;
        return s;
    };
    PrimitiveShape* a = make({1, 2, 1});
    PrimitiveShape* b = make({1, 2, 1});
    PrimitiveShape* c = make({1, 3, 1});
    // The sizes are set after AddComponent has already built a default mesh, so sharing can be
    // judged only once this frame has taken the new fields.
    runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(a->mesh, b->mesh);
    EXPECT_NE(a->mesh, c->mesh);
    EXPECT_EQ(a->gameObject()->GetComponent<MeshFilter>()->sharedMesh, a->mesh);
    EXPECT_NEAR(c->mesh->bounds().max().y, 1.5f, 1e-4f);
}
