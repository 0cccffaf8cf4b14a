// MeshVertexData: the bytes a mesh's GPU copy is made from, shared and split per face.
#include <gtest/gtest.h>

#include "engine/mesh/Mesh.h"
#include "engine/render/MeshVertexData.h"
#include "tests/support/LogCapture.h"
#include "toolkit/Msh.h"

using namespace engine;

namespace {

// Converts small meshes with MeshVertexData::Build and reads the result back as positions,
// normals, indices and raw bytes. Most cases start from Roof(), whose four triangles and six
// vertices make both forms easy to predict. Build's flag picks the form: false keeps the mesh's
// shared vertices and indices, true gives each index a vertex of its own, so the vertex count
// becomes the index count. ExpectNear compares vectors per component, since normalised values
// carry rounding error.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// A roof: two triangles sharing an edge along z at the top, sloping 45 degrees either way.
// Shared vertices get averaged normals; each face's own normal points out of its slope.
Mesh Roof() {
    Mesh m("roof");
    // Vertices 1 and 2 form the ridge. The first two triangles make the left slope and the last
    // two the right, so indices 0 to 5 are left and 6 to 11 right.
    m.setVertices({{-1, 0, 0}, {0, 1, 0}, {0, 1, 1}, {-1, 0, 1}, {1, 0, 0}, {1, 0, 1}});
    // Clockwise seen from outside (above the slope).
    m.setTriangles({0, 2, 1, 0, 3, 2, 1, 5, 4, 1, 2, 5});
    // Has to follow setTriangles, because the normals are worked out from the triangles.
    m.RecalculateNormals();
    return m;
}

TEST(MeshVertexDataTest, SharedFormKeepsTheMeshsVerticesAndNormals) {
    Mesh m = Roof();
    MeshVertexData d;
    d.Build(m, false);
    ASSERT_EQ(d.vertexCount, 6);
    EXPECT_EQ(d.indexSize, 2);
    for (int i = 0; i < 6; ++i) {
        ExpectNear(d.Position(i), m.vertices()[size_t(i)], "position");
        ExpectNear(d.Normal(i), m.normals()[size_t(i)], "normal");
    }
    // A slope's own normal has y 0.707, so passing 0.9 takes averaging. With equal weights, one
    // left and two right triangles sum to (1, 3, 0), which gives y 0.949.
    EXPECT_GT(d.Normal(1).y, 0.9f) << "the ridge, shared by both slopes, leans to neither";
    ASSERT_EQ(d.subMeshes.size(), 1u);
    // Counts indices, not triangles: 4 triangles times 3.
    EXPECT_EQ(d.subMeshes[0].count, 12);
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(d.Index(i), std::uint32_t(m.triangles()[i]));
}

TEST(MeshVertexDataTest, PerFaceFormGivesEveryCornerItsFacesNormal) {
    Mesh m = Roof();
    MeshVertexData d;
    d.Build(m, true);
    ASSERT_EQ(d.vertexCount, 12);
    const float h = 0.70710678f;
    const Vector3 left{-h, h, 0}, right{h, h, 0};
    for (int corner = 0; corner < 12; ++corner) {
        EXPECT_EQ(d.Index(size_t(corner)), std::uint32_t(corner));
        ExpectNear(d.Position(corner), m.vertices()[size_t(m.triangles()[size_t(corner)])],
                   "corner");
        ExpectNear(d.Normal(corner), corner < 6 ? left : right, "face normal");
    }
}

TEST(MeshVertexDataTest, PerFaceNormalsIgnoreTheMeshsOwnNormals) {
    Mesh m = Roof();
    m.setNormals(std::vector<Vector3>(6, Vector3{0, -1, 0}));  // deliberately wrong
    MeshVertexData d;
    d.Build(m, true);
    // The face normals have y 0.7071, while a normal copied from the mesh would give -1.
    for (int corner = 0; corner < 12; ++corner) EXPECT_GT(d.Normal(corner).y, 0.7f) << corner;
}

TEST(MeshVertexDataTest, PerFaceNormalsOfABoxPointOutOfEachSide) {
    Mesh box;
    Msh::Box(box, {2, 2, 2});
    MeshVertexData d;
    d.Build(box, true);
    ASSERT_EQ(d.vertexCount, 36);
    for (int v = 0; v < d.vertexCount; ++v) {
        // Every corner lies on the side its normal points out of.
        Vector3 p = d.Position(v), n = d.Normal(v);
        // The box reaches 1 from its centre, so an outward normal gives 1 and an inward one -1.
        EXPECT_NEAR(Vector3::Dot(p, n), 1.0f, 1e-5f) << v;
        EXPECT_NEAR(n.magnitude(), 1.0f, 1e-5f) << v;
    }
}

TEST(MeshVertexDataTest, SubMeshesKeepTheirRangesAndBadOnesStayEmpty) {
    Mesh m = Roof();
    // Comes first, because SetTriangles refuses a sub-mesh that does not exist.
    m.setSubMeshCount(3);
    ASSERT_TRUE(m.SetTriangles({0, 2, 1, 0, 3, 2}, 0));
    ASSERT_TRUE(m.SetTriangles({1, 5, 4}, 1));
    ASSERT_TRUE(m.SetTriangles({1, 2, 3}, 2));
    std::vector<Vector3> fewer = m.vertices();
    fewer.pop_back();
    m.setVertices(fewer);  // sub-mesh 1 now indexes past the vertices
    for (bool perFace : {false, true}) {
        // A new capture for each form, so the two builds' errors are counted apart.
        LogCapture log;
        MeshVertexData d;
        d.Build(m, perFace);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1) << "the bad sub-mesh is named";
        EXPECT_NE(log.All().find("sub-mesh 1"), std::string::npos);
        ASSERT_EQ(d.subMeshes.size(), 3u);
        EXPECT_EQ(d.subMeshes[0].count, 6);
        EXPECT_EQ(d.subMeshes[1].count, 0);
        EXPECT_EQ(d.subMeshes[2].count, 3);
        // Offsets are in bytes: six 2-byte indices come before it, and the emptied sub-mesh 1 adds
        // none.
        EXPECT_EQ(d.subMeshes[2].offset, 6u * 2);
        EXPECT_EQ(d.indices.size(), 9u * 2);
        ExpectNear(d.Position(int(d.Index(6))), {0, 1, 0}, "first corner of the last sub-mesh");
    }
}

TEST(MeshVertexDataTest, ColoursTravelWithTheirCorners) {
    Mesh m = Roof();
    std::vector<Color> colors(6, Color::white());
    // Only corner 8 uses vertex 4, so exactly one corner turns red.
    colors[4] = Color(1, 0, 0);
    m.setColors(colors);
    MeshVertexData d;
    d.Build(m, true);
    for (int corner = 0; corner < 12; ++corner) {
        const unsigned char* c = d.vertices.data() + size_t(corner) * MeshVertexData::kStride + 24;
        bool red = m.triangles()[size_t(corner)] == 4;
        // Green tells the colours apart, since white and red both have red at 255.
        EXPECT_EQ(c[1], red ? 0 : 255) << corner;
        EXPECT_EQ(c[0], 255);
    }
}

TEST(MeshVertexDataTest, SplittingPastShortIndicesSwitchesToLongOnes) {
    // 22,000 triangles share few vertices, but split per face they need 66,000.
    Mesh m;
    m.setVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    std::vector<int> ts;
    ts.reserve(66000);
    for (int i = 0; i < 22000; ++i) ts.insert(ts.end(), {0, 1, 2});
    ASSERT_TRUE(m.setTriangles(ts));
    MeshVertexData shared, split;
    shared.Build(m, false);
    split.Build(m, true);
    EXPECT_EQ(shared.indexSize, 2);
    // 66,000 vertices exceed what a 2-byte index can address (65,536).
    EXPECT_EQ(split.indexSize, 4);
    EXPECT_EQ(split.Index(65999), 65999u);
    ExpectNear(split.Position(65999), {1, 0, 0}, "last corner");
}

}  // namespace
