// Mesh: index checks, normals, bounds, the change counter the GPU copy follows.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"

using namespace engine;

namespace {

// Two triangles sharing an edge, folded 90 degrees along it.
Mesh Folded() {
    Mesh m("fold");
    m.setVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {0, -1, 0}});
    // (0,1,2) faces up, (0,3,1) faces -x: both clockwise seen from outside.
    m.setTriangles({0, 1, 2, 0, 3, 1});
    return m;
}

TEST(MeshTest, RecalculateNormalsSmoothsSharedVertices) {
    Mesh m = Folded();
    m.RecalculateNormals();
    ASSERT_EQ(m.normals().size(), 4u);
    EXPECT_NEAR(m.normals()[2].y, 1, 1e-6f);   // only in the upper face
    EXPECT_NEAR(m.normals()[3].x, -1, 1e-6f);  // only in the side face
    // On the shared edge: halfway between up and -x.
    EXPECT_NEAR(m.normals()[0].x, -0.70710678f, 1e-5f);
    EXPECT_NEAR(m.normals()[0].y, 0.70710678f, 1e-5f);
}

TEST(MeshTest, BoundsFollowTheVertices) {
    Mesh m = Folded();
    EXPECT_EQ(m.bounds().min(), (Vector3{0, -1, 0}));
    EXPECT_EQ(m.bounds().max(), (Vector3{1, 0, 1}));
    m.setVertices({{-2, 0, 0}, {2, 4, 0}, {0, 0, 0}, {0, 0, 0}});
    EXPECT_EQ(m.bounds().size(), (Vector3{4, 4, 0}));
    m.Clear();
    EXPECT_EQ(m.vertexCount(), 0);
    EXPECT_EQ(m.indexCount(), 0);
    EXPECT_EQ(m.subMeshCount(), 1);
}

TEST(MeshTest, BadIndicesAreRefusedAndChangeNothing) {
    Log::SetEcho(false);
    Mesh m = Folded();
    std::uint64_t v = m.version();
    EXPECT_FALSE(m.setTriangles({0, 1, 4}));     // past the vertices
    EXPECT_FALSE(m.setTriangles({0, 1, -1}));    // negative
    EXPECT_FALSE(m.setTriangles({0, 1}));        // not whole triangles
    EXPECT_FALSE(m.SetTriangles({0, 1, 2}, 3));  // no such sub-mesh
    Log::SetEcho(true);
    EXPECT_EQ(m.indexCount(), 6);
    EXPECT_EQ(m.version(), v);
}

TEST(MeshTest, SubMeshesKeepTheirOwnIndices) {
    Mesh m = Folded();
    m.setSubMeshCount(2);
    ASSERT_TRUE(m.SetTriangles({0, 3, 1}, 1));
    ASSERT_TRUE(m.SetTriangles({0, 1, 2}, 0));
    EXPECT_EQ(m.GetTriangles(1), (std::vector<int>{0, 3, 1}));
    EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 0, 3, 1}));
    EXPECT_TRUE(m.GetTriangles(5).empty());
    m.setTriangles({0, 1, 2});
    EXPECT_EQ(m.subMeshCount(), 1);
}

TEST(MeshTest, EveryChangeBumpsTheVersionAndCopiesGetTheirOwnId) {
    Mesh m = Folded();
    std::uint64_t v = m.version();
    m.setUv({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    EXPECT_GT(m.version(), v);
    v = m.version();
    m.RecalculateNormals();
    EXPECT_GT(m.version(), v);
    v = m.version();
    m.setColors({});
    EXPECT_GT(m.version(), v);
    Mesh copy(m);
    EXPECT_NE(copy.id(), m.id());
    EXPECT_EQ(copy.triangles(), m.triangles());
}

TEST(MeshTest, DestroyingAMeshTellsTheReleaseHook) {
    std::vector<std::uint64_t> released;
    Mesh::SetReleaseHook([&](std::uint64_t id) { released.push_back(id); });
    std::uint64_t id;
    {
        Mesh m;
        id = m.id();
    }
    Mesh::SetReleaseHook(nullptr);
    EXPECT_EQ(released, (std::vector<std::uint64_t>{id}));
}

}  // namespace
