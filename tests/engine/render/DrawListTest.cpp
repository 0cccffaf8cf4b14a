// Culling and batching, without GL: what the renderer will draw and in which order.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "toolkit/Msh.h"

using namespace engine;

namespace {

// Fills a small scene, builds draw lists from it and checks what survives culling, how objects are
// grouped into batches and in which order the batches come. Add places objects, and Build takes a
// snapshot of the enabled renderers and particle systems as they stand, so a change to the scene
// shows only in a list built afterwards. A batch holds no matrices itself: firstInstance and
// instanceCount select its range in the list's shared instance array. The camera sits at z = -10
// looking along +z, so a smaller z means nearer for the objects in front of it.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::Set(540, 960);
        auto* go = GameObject::Create("cam");
        go->transform()->SetPositionAndRotation({0, 0, -10}, Quaternion::identity());
        cam = go->AddComponent<Camera>();
        cube = std::make_shared<Mesh>("cube");
        Msh::Box(*cube, {1, 1, 1});
    }

    // Objects batch together only when they are given the same mesh and material pointers, so
    // tests pass shared ones on purpose. The renderer is returned so that a test can change its
    // object afterwards.
    MeshRenderer* Add(Vector3 pos, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
        auto* go = GameObject::Create("obj");
        go->transform()->setPosition(pos);
        go->AddComponent<MeshFilter>(std::move(mesh));
        return go->AddComponent<MeshRenderer>(std::move(mat));
    }

    // Takes the matrix, position and culling mask from the camera at the time of the call, so a
    // test may change the camera first. Everything added so far in the test takes part.
    DrawList Build() {
        DrawList list;
        list.Build({cam->viewProjectionMatrix(), cam->transform()->position(), cam->cullingMask},
                   MeshRenderer::enabledRenderers(), ParticleSystem::enabledSystems());
        return list;
    }

    Runtime runtime;
    Camera* cam = nullptr;
    std::shared_ptr<Mesh> cube;
};

TEST_F(DrawListTest, SharedMeshAndMaterialMakeOneBatchPerPair) {
    std::vector<std::shared_ptr<Mesh>> meshes;
    for (int i = 0; i < 5; ++i) {
        meshes.push_back(std::make_shared<Mesh>());
        Msh::IcoSphere(*meshes.back(), 1, 0.2f + 0.05f * float(i));
    }
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 4; ++i) mats.push_back(std::make_shared<Material>(ShaderKind::LitFlat));
    for (int i = 0; i < 500; ++i)
        Add({float(i % 25) * 0.35f - 4.2f, float(i / 25) * 0.4f - 4, 5}, meshes[size_t(i % 5)],
            mats[size_t(i % 4)]);
    DrawList list = Build();
    EXPECT_EQ(list.visibleRenderers(), 500);
    EXPECT_EQ(list.batches().size(), 20u);
    int instances = 0;
    std::set<std::pair<const Mesh*, const Material*>> pairs;
    for (const DrawBatch& b : list.batches()) {
        instances += b.instanceCount;
        EXPECT_TRUE(pairs.insert({b.mesh, b.material}).second) << "a pair split over two batches";
    }
    EXPECT_EQ(instances, 500);
    EXPECT_EQ(list.instances().size(), 500u);
    // Each batch's instances are exactly the objects with its mesh and material.
    std::set<std::pair<float, float>> seen;
    for (const DrawBatch& b : list.batches())
        for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
            const Matrix4x4& m = list.instances()[size_t(i)];
            float x = m.m(0, 3), y = m.m(1, 3);
            int col = int(std::lround((x + 4.2f) / 0.35f)), row = int(std::lround((y + 4) / 0.4f));
            int index = row * 25 + col;
            EXPECT_EQ(b.mesh, meshes[size_t(index % 5)].get()) << index;
            EXPECT_EQ(b.material, mats[size_t(index % 4)].get()) << index;
            EXPECT_TRUE(seen.insert({x, y}).second) << "object drawn twice";
        }
}

TEST_F(DrawListTest, ObjectsOutsideTheViewAreCulled) {
    auto mat = std::make_shared<Material>();
    Add({0, 0, 0}, cube, mat);                          // ahead
    Add({0, 0, -20}, cube, mat);                        // behind the camera
    Add({500, 0, 5}, cube, mat);                        // far to the right
    Add({0, 0, 2000}, cube, mat);                       // past the far plane
    MeshRenderer* edge = Add({3.8f, 0, 0}, cube, mat);  // only its corner pokes into the view
    DrawList list = Build();
    EXPECT_EQ(list.visibleRenderers(), 2);
    EXPECT_EQ(list.culledRenderers(), 3);
    edge->setEnabled(false);
    EXPECT_EQ(Build().visibleRenderers(), 1);
}

TEST_F(DrawListTest, CullingMaskSkipsLayers) {
    auto mat = std::make_shared<Material>();
    Add({0, 0, 0}, cube, mat)->gameObject()->setLayer(5);
    Add({1, 0, 0}, cube, mat);
    // Bit n of the mask stands for layer n. Clearing bit 5 hides the first cube, while the second
    // stays on its default layer, whose bit is still set.
    cam->cullingMask = ~(1 << 5);
    EXPECT_EQ(Build().visibleRenderers(), 1);
}

TEST_F(DrawListTest, OpaqueNearFirstAndTransparentFarFirst) {
    auto opaque = std::make_shared<Material>();
    auto glass = std::make_shared<Material>();
    glass->SetRenderingMode(RenderingMode::Fade);
    for (float z : {8.f, 2.f, 5.f}) Add({0, 0, z}, cube, opaque);
    for (float z : {3.f, 9.f, 6.f}) Add({0.5f, 0, z}, cube, glass);
    DrawList list = Build();
    ASSERT_EQ(list.firstLateBatch(), 1);
    const DrawBatch& o = list.batches()[0];
    ASSERT_EQ(o.instanceCount, 3);
    const float nearFirst[] = {2, 5, 8};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(list.instances()[size_t(o.firstInstance + i)].m(2, 3), nearFirst[i]);
    // The transparent ones are consecutive in depth order, so they draw together, far first.
    ASSERT_EQ(list.batches().size(), 2u);
    const DrawBatch& t = list.batches()[1];
    EXPECT_EQ(t.material, glass.get());
    const float farFirst[] = {9, 6, 3};
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(list.instances()[size_t(t.firstInstance + i)].m(2, 3), farFirst[i]);
}

TEST_F(DrawListTest, InterleavedTransparentObjectsKeepTheirOrder) {
    auto a = std::make_shared<Material>(), b = std::make_shared<Material>();
    a->SetRenderingMode(RenderingMode::Transparent);
    b->SetRenderingMode(RenderingMode::Transparent);
    Add({0, 0, 9}, cube, a);
    Add({0, 0, 6}, cube, b);
    Add({0, 0, 3}, cube, a);
    DrawList list = Build();
    // Far to near the materials run a, b, a. Merging the two a cubes into one batch would draw one
    // of them on the wrong side of b, and blending depends on that order.
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].material, a.get());
    EXPECT_EQ(list.batches()[1].material, b.get());
    EXPECT_EQ(list.batches()[2].material, a.get());
}

TEST_F(DrawListTest, BigGroundDrawsAfterTheSmallThingsOnIt) {
    auto ground = std::make_shared<Mesh>();
    Msh::Box(*ground, {100, 1, 100});
    auto grass = std::make_shared<Material>(), wood = std::make_shared<Material>();
    // The ground's centre is about 20 units from the camera and the cube's is 30, so sorting by
    // centre distance alone would put the ground first.
    Add({0, -1, 10}, ground, grass);
    Add({0, 0, 20}, cube, wood);
    DrawList list = Build();
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_EQ(list.batches()[0].material, wood.get());
}

TEST_F(DrawListTest, SubMeshesTakeTheirOwnMaterials) {
    auto mesh = std::make_shared<Mesh>();
    Msh::Box(*mesh, {1, 1, 1});
    // A copy, taken before the mesh is split, because the SetTriangles calls below replace the
    // mesh's own indices.
    std::vector<int> all = mesh->triangles();
    mesh->setSubMeshCount(2);
    mesh->SetTriangles(std::vector<int>(all.begin(), all.begin() + 18), 0);
    mesh->SetTriangles(std::vector<int>(all.begin() + 18, all.end()), 1);
    auto m0 = std::make_shared<Material>(), m1 = std::make_shared<Material>();
    MeshRenderer* r = Add({0, 0, 0}, mesh, m0);
    EXPECT_EQ(Build().batches().size(), 1u);  // no material for sub-mesh 1: not drawn
    // Materials pair with sub-meshes by position, so this second entry makes sub-mesh 1 drawable.
    r->sharedMaterials.push_back(m1);
    DrawList list = Build();
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_NE(list.batches()[0].subMesh, list.batches()[1].subMesh);
}

TEST_F(DrawListTest, BlobShadowsSitUnderTheirCasters) {
    auto mat = std::make_shared<Material>();
    MeshRenderer* r = Add({2, 3, 4}, cube, mat);
    Add({0, 0, 0}, cube, mat);
    // Only this renderer casts, so the second cube must not add a shadow.
    r->castShadows = true;
    DrawList list = Build();
    ASSERT_EQ(list.shadows().size(), 1u);
    // The underside of the caster: its centre is at y = 3 and the unit cube reaches 0.5 below it.
    EXPECT_NEAR(list.shadows()[0].center.y, 2.5f, 1e-5f);
    EXPECT_NEAR(list.shadows()[0].center.x, 2, 1e-5f);
    EXPECT_GT(list.shadows()[0].radius, 0.5f);
}

TEST_F(DrawListTest, MirroredInstancesDrawApart) {
    auto mat = std::make_shared<Material>();
    Add({0, 0, 0}, cube, mat);
    // One negative scale axis reverses the winding of the triangles as seen on screen. Such an
    // instance needs the opposite front face, so it cannot share a draw call with the plain cube.
    Add({1, 0, 0}, cube, mat)->transform()->setLocalScale({1, -1, 1});
    DrawList list = Build();
    ASSERT_EQ(list.batches().size(), 2u);
    EXPECT_NE(list.batches()[0].mirrored, list.batches()[1].mirrored);
}

TEST_F(DrawListTest, MaterialCopiesSplitBatches) {
    auto mat = std::make_shared<Material>();
    MeshRenderer* a = Add({0, 0, 0}, cube, mat);
    Add({1, 0, 0}, cube, mat);
    EXPECT_EQ(Build().batches().size(), 1u);
    // Asking for material() gives this renderer a private copy, so the two cubes no longer share a
    // pointer and the original keeps its white colour.
    a->material()->setColor(Color::red());  // its own copy now
    EXPECT_EQ(Build().batches().size(), 2u);
    EXPECT_EQ(mat->color(), Color::white());
}

TEST_F(DrawListTest, LiveParticleSystemsComeAfterOpaques) {
    auto mat = std::make_shared<Material>();
    Add({0, 0, 0}, cube, mat);
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    // With no continuous emission, the particles come only from the Emit call below and the count
    // before it is certain to be zero.
    ps->rateOverTime = 0;
    EXPECT_EQ(Build().batches().size(), 1u);  // nothing alive yet
    ps->Emit(5);
    DrawList list = Build();
    ASSERT_EQ(list.batches().size(), 2u);
    // A particle batch is recognised by this pointer to its system.
    EXPECT_EQ(list.batches()[1].particles, ps);
    EXPECT_EQ(list.firstLateBatch(), 1);
}

}  // namespace
