// The procedural meshes: counts, layouts, normals and texture coordinates of each builder.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OneComponentScene.h"
#include "toolkit/Msh.h"
#include "toolkit/PrimitiveShape.h"
#include "toolkit/RotModel.h"
#include "toolkit/ToolkitTypes.h"

using engine::Mesh;

namespace {

// Runs the Msh builders on a Mesh and checks the geometry they leave in it. CountCase rows feed
// the parameterised MshCounts, which compares vertex and index counts, while the separate tests
// look at layout, winding, normals and texture coordinates. Smooth builders share vertices where
// they can and flat ones give each index its own, which explains many of the expected numbers.
// Later tests drive the same builders through the PrimitiveShape and RotModel components in a
// Runtime, and the last ones check that unusable counts are refused, from code and from content.
struct CountCase {
    // Also becomes the end of the generated test's name, so it must be unique in the table and
    // hold only letters, digits or underscores.
    std::string name;
    std::function<void(Mesh&)> build;
    int vertices;
    int indices;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in CountCase's namespace.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class MshCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(MshCounts, VertexAndIndexCounts) {
    const CountCase& c = GetParam();
    Mesh m;
    c.build(m);
    EXPECT_EQ(m.vertexCount(), c.vertices);
    EXPECT_EQ(m.indexCount(), c.indices);
    // ASSERT stops at the first bad index, so one broken builder does not print thousands of
    // failures.
    for (int i : m.triangles()) ASSERT_LT(i, m.vertexCount());
}

// Leaves the lathe's points where the profile puts them. The scale has to be 1, as a zero scale
// would collapse the mesh.
const Tf kIdentity{Vector3{0, 0, 0}, Quaternion::identity(), Vector3{1, 1, 1}};

INSTANTIATE_TEST_SUITE_P(
    Builders, MshCounts,
    ::testing::Values(
        CountCase{"DefaultBox",
                  [](Mesh& m) {
                      Msh::Box(m, {1, 1, 1});
                  },
                  24, 36},
        CountCase{"Cone32Smooth", [](Mesh& m) { Msh::Cone(m, 32, 0.5f, 0, 1, true); }, 130, 372},
        // Flat: one vertex per index.
        CountCase{"Cone32Flat", [](Mesh& m) { Msh::Cone(m, 32, 0.5f, 0, 1, false); }, 372, 372},
        CountCase{"Cylinder3", [](Mesh& m) { Msh::Cone(m, 3, 0.5f, 0.5f, 1, true); }, 14, 24},
        CountCase{"DefaultUvSphere", [](Mesh& m) { Msh::UvSphere(m, 32, 16, 0.5f, true); }, 559,
                  2880},
        CountCase{"UvSphereFlat", [](Mesh& m) { Msh::UvSphere(m, 8, 4, 0.5f, false); }, 144, 144},
        CountCase{"IcoSphere1", [](Mesh& m) { Msh::IcoSphere(m, 1, 0.5f); }, 12, 60},
        CountCase{"IcoSphere0", [](Mesh& m) { Msh::IcoSphere(m, 0, 0.5f); }, 12, 60},
        CountCase{"IcoSphere2", [](Mesh& m) { Msh::IcoSphere(m, 2, 0.5f); }, 42, 240},
        CountCase{"IcoSphere3", [](Mesh& m) { Msh::IcoSphere(m, 3, 0.5f); }, 162, 960},
        CountCase{"DefaultTorus", [](Mesh& m) { Msh::Torus(m, 48, 12, 0.5f, 0.125f, true); }, 637,
                  3456},
        CountCase{"DefaultLathe",
                  [](Mesh& m) {
                      Msh::RotModel(m, true, true, 8, {{-0.5f, -0.5f}, {-0.5f, 0.5f}}, kIdentity);
                  },
                  144, 144},
        CountCase{"LatheUnfilled",
                  [](Mesh& m) {
                      Msh::RotModel(m, false, false, 6, {{1, 0}, {0.5f, 1}, {0.2f, 2}}, kIdentity);
                  },
                  72, 72},
        CountCase{"Sector4", [](Mesh& m) { Msh::SectorSegment(m, 1, 1, 0, 0, 90, 4, false); }, 60,
                  60},
        CountCase{"Segment4", [](Mesh& m) { Msh::SectorSegment(m, 1, 1, 0, 0, 90, 4, true); }, 54,
                  54},
        // Degenerate settings give empty meshes, not errors.
        CountCase{"ConeNoSides", [](Mesh& m) { Msh::Cone(m, 0, 0.5f, 0.5f, 1, true); }, 0, 0},
        CountCase{"SphereOneRing", [](Mesh& m) { Msh::UvSphere(m, 8, 1, 0.5f, true); }, 0, 0},
        CountCase{"LatheNoPoints", [](Mesh& m) { Msh::RotModel(m, true, true, 8, {}, kIdentity); },
                  0, 0},
        CountCase{"RoadStrip",
                  [](Mesh& m) {
                      Msh::Road(m, false, {{0, 0, 0}, {0, 0, 1}, {1, 0, 2}}, {}, {1, 0});
                  },
                  12, 12}),
    [](const auto& info) { return info.param.name; });

// The sector and segment before unsharing: the walls and caps index these vertices.
TEST(Msh, SectorAndSegmentVerticesBeforeUnsharing) {
    // A flat mesh's vertices are copies of the shared ones; count the distinct positions.
    auto distinct = [](const Mesh& m) {
        std::vector<Vector3> seen;
        for (Vector3 v : m.vertices()) {
            bool found = false;
            // Compares with a tolerance, so copies that differ by rounding count as one. The
            // search is quadratic, which is fine for at most 60 vertices.
            for (Vector3 s : seen) found = found || (s - v).magnitude() < 1e-5f;
            if (!found) seen.push_back(v);
        }
        return int(seen.size());
    };
    Mesh sector, segment;
    Msh::SectorSegment(sector, 1, 1, 0, 0, 90, 4, false);
    Msh::SectorSegment(segment, 1, 1, 0, 0, 90, 4, true);
    // Four steps make 5 points on the arc; with the centre that is 6, once at the top and once at
    // the bottom.
    EXPECT_EQ(distinct(sector), 12);
    // The segment has no centre point, which leaves 5 arc points at each end.
    EXPECT_EQ(distinct(segment), 10);
}

TEST(Msh, BoxFacesHaveAxisNormalsAndTheirTextureSquare) {
    Mesh m;
    Msh::Box(m, {2, 4, 6});
    struct Face {
        Vector3 normal;
        float u0, v0;  // lower-left of the face's square
    };
    const Face faces[6] = {{{-1, 0, 0}, 0, 1 / 3.f},     {{1, 0, 0}, 0.5f, 1 / 3.f},
                           {{0, -1, 0}, 0.25f, 0},       {{0, 1, 0}, 0.25f, 2 / 3.f},
                           {{0, 0, -1}, 0.25f, 1 / 3.f}, {{0, 0, 1}, 0.75f, 1 / 3.f}};
    ASSERT_EQ(m.normals().size(), 24u);
    ASSERT_EQ(m.uv().size(), 24u);
    for (int f = 0; f < 6; ++f) {
        float umin = 9, umax = -9, vmin = 9, vmax = -9;
        for (int k = 0; k < 4; ++k) {
            size_t i = size_t(f * 4 + k);
            EXPECT_EQ(m.normals()[i], faces[f].normal) << "face " << f;
            // Every vertex of the face lies on its side of the box.
            EXPECT_FLOAT_EQ(Vector3::Dot(m.vertices()[i], faces[f].normal),
                            std::fabs(Vector3::Dot(Vector3{1, 2, 3}, faces[f].normal)));
            umin = std::min(umin, m.uv()[i].x);
            umax = std::max(umax, m.uv()[i].x);
            vmin = std::min(vmin, m.uv()[i].y);
            vmax = std::max(vmax, m.uv()[i].y);
        }
        EXPECT_FLOAT_EQ(umin, faces[f].u0) << "face " << f;
        EXPECT_FLOAT_EQ(umax - umin, 0.25f) << "face " << f;
        EXPECT_FLOAT_EQ(vmin, faces[f].v0) << "face " << f;
        EXPECT_NEAR(vmax - vmin, 1 / 3.f, 1e-6f) << "face " << f;
    }
    const std::vector<int> firstFace = {0, 1, 3, 3, 1, 2};
    std::vector<int> ts = m.triangles();
    EXPECT_EQ(std::vector<int>(ts.begin(), ts.begin() + 6), firstFace);
    EXPECT_EQ(m.bounds().size(), (Vector3{2, 4, 6}));
}

// Every closed builder winds its faces outwards: the flat normal of each triangle points
// away from the centre (that is what the renderer's back-face culling relies on).
TEST(Msh, ClosedShapesFaceOutwards) {
    struct Shape {
        const char* name;
        std::function<void(Mesh&)> build;
    };
    const Shape shapes[] = {
        {"box",
         [](Mesh& m) {
             Msh::Box(m, {1, 2, 3});
         }},
        {"cylinder", [](Mesh& m) { Msh::Cone(m, 12, 0.5f, 0.5f, 1, false); }},
        {"cone", [](Mesh& m) { Msh::Cone(m, 12, 0.5f, 0.1f, 1, false); }},
        {"uv sphere", [](Mesh& m) { Msh::UvSphere(m, 12, 8, 0.5f, false); }},
        {"icosphere", [](Mesh& m) { Msh::IcoSphere(m, 2, 0.5f); }},
        {"sector", [](Mesh& m) { Msh::SectorSegment(m, 1, 1, 0, 90, 120, 6, false); }},
    };
    for (const Shape& s : shapes) {
        Mesh m;
        s.build(m);
        Vector3 centre = m.bounds().center;
        const auto& vs = m.vertices();
        auto ts = m.triangles();
        int inward = 0;
        for (size_t i = 0; i < ts.size(); i += 3) {
            Vector3 a = vs[size_t(ts[i])], b = vs[size_t(ts[i + 1])], c = vs[size_t(ts[i + 2])];
            Vector3 n = Vector3::Cross(b - a, c - a);
            if (n.magnitude() < 1e-7f) continue;  // a collapsed triangle
            if (Vector3::Dot(n, (a + b + c) / 3.0f - centre) < 0) ++inward;
        }
        EXPECT_EQ(inward, 0) << s.name;
    }
}

TEST(Msh, ConeWithZeroTopRadiusMeetsAtTheApex) {
    Mesh m;
    Msh::Cone(m, 32, 0.5f, 0, 1, true);
    // Each column holds 4 vertices: 4j is the side's bottom and 4j + 1 its top. At radius 0 the
    // tops all fall on the apex, yet they stay separate vertices so that each can have its own u.
    for (int j = 0; j < 32; ++j) {
        EXPECT_EQ(m.vertices()[size_t(4 * j + 1)], (Vector3{0, 0.5f, 0}));
        // The bottom rim is 0.5 out and 0.5 down from the origin, hence a distance of 0.707.
        EXPECT_NEAR(m.vertices()[size_t(4 * j)].magnitude(), std::sqrt(0.25f + 0.25f), 1e-5f);
    }
    // The seam repeats the first column with u = 1.
    EXPECT_EQ(m.vertices()[128], m.vertices()[0]);
    // A separate seam vertex is needed because column 0 already has u = 0; reusing it would run
    // the whole texture backwards across the last side.
    EXPECT_EQ(m.uv()[128], (Vector2{1, 0}));
    EXPECT_EQ(m.uv()[129], (Vector2{1, 0.5f}));
}

TEST(Msh, SmoothCylinderKeepsASharpRim) {
    Mesh m;
    Msh::Cone(m, 16, 0.5f, 0.5f, 1, true);
    // Side vertices point sideways, cap vertices straight up or down.
    for (int j = 0; j < 16; ++j) {
        // Offsets 2 and 3 in a column are the bottom and top cap's own copies of the rim points.
        // If the side shared them, the normals would be averaged and the rim would look rounded.
        EXPECT_NEAR(m.normals()[size_t(4 * j)].y, 0, 1e-5f);
        EXPECT_NEAR(m.normals()[size_t(4 * j + 2)].y, -1, 1e-5f);
        EXPECT_NEAR(m.normals()[size_t(4 * j + 3)].y, 1, 1e-5f);
    }
}

TEST(Msh, IcoSphereVerticesLieOnTheRadius) {
    for (int sub : {1, 2, 3, 4}) {
        Mesh m;
        Msh::IcoSphere(m, sub, 2.5f);
        for (size_t i = 0; i < m.vertices().size(); ++i) {
            // The midpoint of an edge lies inside the sphere, so each subdivision has to push its
            // new vertices out to the radius.
            EXPECT_NEAR(m.vertices()[i].magnitude(), 2.5f, 1e-4f) << "subdivisions " << sub;
            EXPECT_NEAR(m.normals()[i].magnitude(), 1, 1e-5f);
        }
        EXPECT_TRUE(m.uv().empty());
    }
}

TEST(Msh, MidpointsAreSharedByKey) {
    // Two unit vectors at right angles: their plain midpoint (0.5, 0.5, 0) is only 0.707 long, so
    // the length check below shows that it was pushed out to radius 1.
    std::vector<Vector3> vs = {{1, 0, 0}, {0, 1, 0}};
    std::unordered_map<std::int64_t, int> dic;
    int a = Msh::GetMidPntIdx(0, 1, vs, dic, 1);
    // The same edge from its other end, as the neighbouring triangle sees it. It must find the
    // first call's vertex, or the two triangles would each get their own.
    int b = Msh::GetMidPntIdx(1, 0, vs, dic, 1);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(vs.size(), 3u);
    EXPECT_NEAR(vs[2].magnitude(), 1, 1e-6f);
    // The smaller index goes in the high half of the key whichever way round the pair is passed;
    // otherwise (1, 0) would get the key 1 << 32.
    EXPECT_EQ(dic.count(std::int64_t(1)), 1u);  // (0 << 32) + 1
}

TEST(Msh, TorusNormalsHaveTheTubeRadius) {
    Mesh m;
    Msh::Torus(m, 48, 12, 0.5f, 0.125f, true);
    for (size_t i = 0; i < m.normals().size(); ++i) {
        // These normals are not unit length: they are the offset from the ring to the surface, so
        // code that needs unit normals has to normalise them.
        EXPECT_NEAR(m.normals()[i].magnitude(), 0.125f, 1e-5f);
        // position = ring centre + normal
        Vector3 p = m.vertices()[i] - m.normals()[i];
        // Taking the normal away leads back to the ring, 0.5 from the axis and at height 0.
        EXPECT_NEAR(Vector2(p.x, p.z).magnitude(), 0.5f, 1e-5f);
        EXPECT_NEAR(p.y, 0, 1e-6f);
    }
    // The last of 49 * 13 vertices: ring 48, point 12. Both directions repeat their first point at
    // the end so that the texture can reach 1.
    EXPECT_EQ(m.uv()[size_t(13 * 48 + 12)], (Vector2{1, 1}));
}

TEST(Msh, UvSphereLayout) {
    Mesh m;
    Msh::UvSphere(m, 32, 16, 0.5f, true);
    // Ring 0 is next to the bottom pole; poles come after the rings, alternating.
    EXPECT_LT(m.vertices()[0].y, -0.45f);
    // There are 15 rings of 33 vertices, so this is the first vertex of the top ring, number 14.
    EXPECT_GT(m.vertices()[size_t(33 * 14)].y, 0.45f);
    // The number of ring vertices, 495, and so the index of the first pole vertex.
    const size_t B = 33 * 15;
    EXPECT_EQ(m.vertices()[B], (Vector3{0, -0.5f, 0}));
    EXPECT_EQ(m.vertices()[B + 1], (Vector3{0, 0.5f, 0}));
    // The poles are repeated for each column, bottom then top, so B + 2 is the bottom pole of
    // column 1. Its u is the middle of that column, (1 + 0.5) / 32.
    EXPECT_FLOAT_EQ(m.uv()[B + 2].x, 1.5f / 32);
    EXPECT_EQ(m.uv()[B + 3].y, 1);
    for (size_t i = 0; i < m.vertices().size(); ++i) {
        EXPECT_NEAR(m.vertices()[i].magnitude(), 0.5f, 1e-5f);
        EXPECT_NEAR(Vector3::Dot(m.normals()[i], m.vertices()[i].normalized()), 1, 1e-5f);
    }
}

TEST(Msh, LatheTextureFollowsTheProfileLength) {
    // Profile lengths 1 then 3: the band boundary sits at v = 1/4 with isDisUv, 1/2 without.
    const std::vector<Vector2> pts = {{1, 0}, {1, 1}, {1, 4}};
    // With isDisUv the middle point has v = 1 / (1 + 3), by distance along the profile; without it
    // v = 1 / 2, by its place among the points.
    for (bool dis : {true, false}) {
        Mesh m;
        Msh::RotModel(m, false, dis, 4, pts, kIdentity);
        // 4 sides times 2 bands times 6 corners. Quads are written band by band, so band 1 starts
        // at quad 4, corner 24.
        ASSERT_EQ(m.uv().size(), 48u);
        // Corner 1 of quad 0 is the top of band 0; corner 0 of quad 4 the bottom of band 1.
        EXPECT_FLOAT_EQ(m.uv()[1].y, dis ? 0.25f : 0.5f);
        EXPECT_FLOAT_EQ(m.uv()[24].y, dis ? 0.25f : 0.5f);
        EXPECT_FLOAT_EQ(m.uv()[24 + 5].y, 1);
        // u: corner 2 of quad 3 (the wrap-around column) reaches 1.
        EXPECT_FLOAT_EQ(m.uv()[3 * 6 + 2].x, 1);
        // The last of 4 columns runs from 0.75 to 1. Its far edge lies where column 0 begins but
        // must not take that column's u of 0.
        EXPECT_FLOAT_EQ(m.uv()[3 * 6 + 0].x, 0.75f);
    }
}

TEST(Msh, LatheAppliesTheTransformAndIsFlat) {
    // The profile alone has radius 0.5 and height 1, centred at the origin. Doubled and lifted,
    // that is 2 wide, 2 high and centred at y = 10.
    Tf tf(Vector3{0, 10, 0}, Vector3{0, 0, 0}, Vector3{2, 2, 2});
    Mesh m;
    Msh::RotModel(m, true, true, 8, {{-0.5f, -0.5f}, {-0.5f, 0.5f}}, tf);
    EXPECT_NEAR(m.bounds().center.y, 10, 1e-5f);
    EXPECT_NEAR(m.bounds().size().y, 2, 1e-5f);
    EXPECT_NEAR(m.bounds().size().x, 2, 1e-5f);
    // Flat: the three corners of each triangle share its normal.
    for (size_t i = 0; i + 2 < m.normals().size(); i += 3) {
        // Compared exactly, since the corners of a flat triangle carry the same normal and not
        // three separately rounded ones.
        EXPECT_EQ(m.normals()[i], m.normals()[i + 1]);
        EXPECT_EQ(m.normals()[i], m.normals()[i + 2]);
    }
}

TEST(Msh, UpdTfScalesRotatesMoves) {
    Mesh m;
    Msh::Box(m, {1, 1, 1});
    // The order matters: turning before scaling would leave the box 2 wide in x and 1 deep in z.
    Msh::UpdTf(m, Tf(Vector3{5, 0, 0}, Vector3{0, 90, 0}, Vector3{2, 1, 1}));
    // x scaled by 2 then turned 90 degrees about up: the box is 1 wide in x and 2 deep in z.
    EXPECT_NEAR(m.bounds().size().x, 1, 1e-5f);
    EXPECT_NEAR(m.bounds().size().z, 2, 1e-5f);
    EXPECT_NEAR(m.bounds().center.x, 5, 1e-5f);
    // The right face (+x) now faces -z... its normal is rotated and still unit length.
    Vector3 n = m.normals()[4];
    // Vertex 4 is the first one of the +x face. The scale of 2 along that axis must not stretch
    // its normal.
    EXPECT_NEAR(n.magnitude(), 1, 1e-5f);
    EXPECT_NEAR(n.z, -1, 1e-5f);
}

TEST(Msh, InitMakesMeshFilterAndStandardMaterialOnce) {
    engine::Runtime runtime;
    auto* go = engine::GameObject::Create("shape");
    std::shared_ptr<Mesh> mesh;
    // Starts from a null pointer and a bare object, so Init has to supply the mesh, both
    // components and the material.
    Msh::Init(mesh, go);
    ASSERT_TRUE(mesh);
    auto* filter = go->GetComponent<engine::MeshFilter>();
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    ASSERT_TRUE(filter && renderer);
    // The filter shares ownership of the caller's mesh, so later rebuilds through either pointer
    // show up in both.
    EXPECT_EQ(filter->sharedMesh, mesh);
    ASSERT_TRUE(renderer->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->shader, engine::ShaderKind::LitSmooth);
    Mesh* first = mesh.get();
    engine::Material* mat = renderer->sharedMaterial();
    Msh::Init(mesh, go);  // already there: nothing changes
    EXPECT_EQ(mesh.get(), first);
    EXPECT_EQ(renderer->sharedMaterial(), mat);
}

TEST(PrimitiveShapeTest, RebuildsEveryFrameIntoTheSameMesh) {
    engine::Runtime runtime;
    auto* go = engine::GameObject::Create("shape");
    auto* shape = go->AddComponent<PrimitiveShape>();
    shape->type = PrimitiveShapeType::Cylinder;
    shape->cylinderVertices = 3;
    shape->t = Tf(Vector3{0, 1, 0}, Vector3{0, 0, 0}, Vector3{1, 1, 1});
    // Nothing calls the component directly: running the frame is what makes it build its mesh.
    runtime.RunFrame(1 / 60.f);
    ASSERT_TRUE(shape->mesh);
    Mesh* m = shape->mesh.get();
    EXPECT_EQ(m->vertexCount(), 14);
    // The offset comes from the shape's own t and is baked into the vertices; the object's
    // transform is left alone.
    EXPECT_NEAR(m->bounds().center.y, 1, 1e-5f);
    std::uint64_t v = m->version();
    shape->type = PrimitiveShapeType::IcoSphere;
    runtime.RunFrame(1 / 60.f);
    EXPECT_EQ(shape->mesh.get(), m);
    EXPECT_EQ(m->vertexCount(), 42);
    // The version has to grow because the mesh object stays the same, so its address cannot show
    // that the contents changed.
    EXPECT_GT(m->version(), v);
    EXPECT_EQ(go->GetComponent<engine::MeshFilter>()->sharedMesh.get(), m);
}

TEST(RotModelTest, BuildsOnlyWhenAsked) {
    engine::Runtime runtime;
    auto* go = engine::GameObject::Create("vase");
    auto* model = go->AddComponent<RotModel>();
    runtime.RunFrame(1 / 60.f);
    EXPECT_FALSE(model->mesh);
    model->UpdateMesh();
    ASSERT_TRUE(model->mesh);
    // The default profile gives 18 indices per side: 8 sides make 144 here, and 4 make 72 below.
    // The second build replaces the first and does not add to it.
    EXPECT_EQ(model->mesh->indexCount(), 144);
    model->n = 4;
    model->UpdateMesh();
    EXPECT_EQ(model->mesh->indexCount(), 72);
}

}  // namespace

// Counts that are negative or would grow past memory (2e9 sides overflow an int, subdivision
// 14 is gigabytes) are refused when called from code: false, an empty mesh, one error.
TEST(Msh, CountsOutOfRangeLeaveAnEmptyMeshAndOneError) {
    struct Case {
        const char* name;
        std::function<bool(Mesh&)> build;
    };
    const Case cases[] = {
        {"Cone", [](Mesh& m) { return Msh::Cone(m, 2'000'000'000, 0.5f, 0.5f, 1, true); }},
        {"Cone", [](Mesh& m) { return Msh::Cone(m, -3, 0.5f, 0.5f, 1, true); }},
        {"UvSphere", [](Mesh& m) { return Msh::UvSphere(m, 8, 100'000, 0.5f, true); }},
        {"UvSphere", [](Mesh& m) { return Msh::UvSphere(m, -8, 8, 0.5f, true); }},
        {"IcoSphere", [](Mesh& m) { return Msh::IcoSphere(m, 14, 0.5f); }},
        {"IcoSphere", [](Mesh& m) { return Msh::IcoSphere(m, -1, 0.5f); }},
        {"Torus", [](Mesh& m) { return Msh::Torus(m, 48, Msh::kMaxSegments + 1, 1, 0.2f, true); }},
        {"RotModel",
         [](Mesh& m) {
             return Msh::RotModel(m, true, true, -1, {{1, 0}, {1, 1}}, kIdentity);
         }},
        {"SectorSegment",
         [](Mesh& m) { return Msh::SectorSegment(m, 1, 1, 0, 0, 90, 1 << 30, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m;
        Msh::Box(m, {1, 1, 1});
        LogCapture log;
        EXPECT_FALSE(c.build(m));
        EXPECT_EQ(m.vertexCount(), 0);
        EXPECT_EQ(m.indexCount(), 0);
        EXPECT_EQ(log.Count(engine::LogType::Error), 1);
        EXPECT_NE(log.All().find(std::string("Msh::") + c.name), std::string::npos) << log.All();
    }
    // The largest counts allowed still build.
    Mesh m;
    EXPECT_TRUE(Msh::Cone(m, Msh::kMaxSegments, 0.5f, 0.5f, 1, false));
    EXPECT_EQ(m.indexCount(),
              6 * Msh::kMaxSegments + 6 * (Msh::kMaxSegments - 2));  // sides, then both caps
}

TEST(Msh, ShapeComponentsRefuseUnusableCountsAndSizesFromContent) {
    engine::RegisterCoreTypes();
    RegisterToolkitTypes();
    engine::Log::SetEcho(false);
    struct Case {
        const char* type;
        const char* fields;
        const char* field;  // null: fine
        const char* says;
    };
    const Case cases[] = {
        {"PrimitiveShape", R"({"cylinderVertices": 2000000000})", "cylinderVertices",
         "expected 0 to 1024"},
        {"PrimitiveShape", R"({"coneVertices": -1})", "coneVertices", "got -1"},
        {"PrimitiveShape", R"({"uvSphereRings": 5000})", "uvSphereRings", "expected 0 to 1024"},
        {"PrimitiveShape", R"({"torusMinorSegments": -12})", "torusMinorSegments", "got -12"},
        {"PrimitiveShape", R"({"icoSphereSubdivisions": 14})", "icoSphereSubdivisions",
         "expected 0 to 8"},
        {"PrimitiveShape", R"({"cylinderVertices": 3000000000})", "cylinderVertices",
         "out of range"},
        {"PrimitiveShape", R"({"boxSize": [1, 1, -2]})", "boxSize", "0 or more"},
        {"PrimitiveShape", R"({"uvSphereRadius": -0.5})", "uvSphereRadius", "0 or more"},
        {"PrimitiveShape", R"({"coneDepth": -1})", "coneDepth", "0 or more"},
        {"PrimitiveShape", R"({"type": "IcoSphere", "icoSphereSubdivisions": 4, "coneRadius2": 0})",
         nullptr, ""},
        {"RotModel", R"({"n": -8})", "n", "expected 0 to 1024 sides"},
        {"RotModel", R"({"n": 64})", nullptr, ""},
    };
    OneComponentScene scene;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.fields);
        engine::ContentError e = scene.Load(c.type, c.fields);
        if (!c.field) {
            EXPECT_FALSE(e) << e.text();
            continue;
        }
        EXPECT_EQ(e.kind, engine::ContentError::Kind::BadValue) << e.text();
        EXPECT_EQ(e.object, "Thing");
        EXPECT_EQ(e.component, c.type);
        EXPECT_EQ(e.field, c.field);
        EXPECT_NE(e.message.find(c.says), std::string::npos) << e.message;
    }
    engine::Log::SetEcho(true);
}
