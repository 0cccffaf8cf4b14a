#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Expect.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/MeshRenderer.h"
#include "tests/support/LogCapture.h"
#include "toolkit/Col.h"
#include "toolkit/Dbg.h"
#include "toolkit/Lyr.h"
#include "toolkit/Mat.h"
#include "toolkit/Rgx.h"

using engine::DebugDraw;

// A layer is taken modulo 32, so 40 becomes 8 and gives 1 << 8 = 256. Layer 31 sets the sign bit,
// which makes the mask a negative int. An empty mask has no layer and gives -1.
TEST(Lyr, MasksWrapModulo32) {
    EXPECT_EQ(Lyr::LayerLm(8), 256);
    EXPECT_EQ(Lyr::LayerLm(40), 256);
    EXPECT_EQ(Lyr::LayerLm(0), 1);
    EXPECT_EQ(Lyr::LayerLm(31), int(0x80000000u));
    EXPECT_EQ(Lyr::LmLayer(4096), 12);
    EXPECT_EQ(Lyr::LmLayer(0), -1);
}

TEST(Lyr, NamesComeFromTheProjectTable) {
    struct Case {
        const char* name;
        int layer, mask;
    } cases[] = {{"Default", 0, 1},
                 {"Piece", 8, 256},
                 {"Ground", 10, 1024},
                 {"Destructible", 11, 2048},
                 {"Item", 12, 4096}};
    for (const Case& c : cases) {
        EXPECT_EQ(Lyr::NameLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(Lyr::LayerName(c.layer), c.name);
        EXPECT_EQ(Lyr::NameLm(c.name), c.mask) << c.name;
        EXPECT_EQ(Lyr::LmName(c.mask), c.name);
    }
    EXPECT_EQ(Lyr::NameLayer("item"), -1) << "names are exact";
    EXPECT_EQ(Lyr::NameLm("Nothing"), 0);
    EXPECT_EQ(Lyr::LayerName(30), "");
}

TEST(Lyr, TheRunningWorldsTableWins) {
    engine::Runtime runtime;
    std::string path = ::testing::TempDir() + "/lyr-physics.json";
    {
        // The inner block closes the file before the world is created, so the buffered text is on
        // disk when it is read.
        std::FILE* f = std::fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs(R"({"layers": {"Sky": 3, "Item": 20}})", f);
        std::fclose(f);
    }
    runtime.AddSubsystem<engine::PhysicsWorld>(path);
    EXPECT_EQ(Lyr::NameLayer("Sky"), 3);
    EXPECT_EQ(Lyr::NameLm("Item"), 1 << 20);
    // The world's table replaces the project's and isn't merged with it: Ground is layer 10
    // without a world but unknown here.
    EXPECT_EQ(Lyr::NameLayer("Ground"), -1);
}

TEST(Mat, FindNameByPrefixAndRenderingModes) {
    engine::Runtime runtime;
    engine::RegisterCoreTypes();
    auto* go = engine::GameObject::Create("Painted");
    auto* r = go->AddComponent<engine::MeshRenderer>();
    r->sharedMaterials = {
        std::make_shared<engine::Material>(engine::ShaderKind::LitFlat, Col::red, "BarkDark"),
        std::make_shared<engine::Material>(engine::ShaderKind::LitFlat, Col::green, "LeavesLight")};
    ASSERT_NE(Mat::FindName(go, "Leaves"), nullptr);
    EXPECT_EQ(Mat::FindName(go, "Leaves")->color(), Col::green);
    EXPECT_EQ(Mat::FindName(go, "Bark"), r->materials()[0]) << "the renderer's own copy";
    EXPECT_EQ(Mat::FindName(go, "Stone"), nullptr);
    EXPECT_EQ(Mat::FindName(engine::GameObject::Create("Bare"), "Bark"), nullptr);

    engine::Material m;
    struct Case {
        RenderingMode mode;
        int src, dst, zWrite;
        bool test, blend, premul;
        int queue;
    } cases[] = {{RenderingMode::Opaque, 1, 0, 1, false, false, false, -1},
                 {RenderingMode::Cutout, 1, 0, 1, true, false, false, 2450},
                 {RenderingMode::Fade, 5, 10, 0, false, true, false, 3000},
                 {RenderingMode::Transparent, 1, 10, 0, false, false, true, 3000}};
    for (const Case& c : cases) {
        Mat::RenMode(&m, c.mode);
        EXPECT_EQ(m.GetInt("_SrcBlend"), c.src);
        EXPECT_EQ(m.GetInt("_DstBlend"), c.dst);
        EXPECT_EQ(m.GetInt("_ZWrite"), c.zWrite);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.test);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.blend);
        EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premul);
        EXPECT_EQ(m.rawRenderQueue(), c.queue);
    }
    Mat::RenMode(&m, RenderingMode(7));
    EXPECT_EQ(m.rawRenderQueue(), 3000) << "not a mode: nothing changes";
}

TEST(Dbg, ShapesAreMadeOfTheirLines) {
    DebugDraw::Clear();
    Dbg::Line({0, 0, 0}, {1, 0, 0}, Col::clear, 2);
    ASSERT_EQ(DebugDraw::lines().size(), 1u);
    EXPECT_EQ(DebugDraw::lines()[0].color, Col::black) << "the unset colour draws black";

    struct Case {
        const char* what;
        void (*draw)();
        size_t lines;
    } cases[] = {
        {"sphere",
         [] {
             Dbg::Sphere({0, 0, 0}, 1, Col::red);
         },
         30},
        {"cylinder",
         [] {
             Dbg::Cylinder({0, 0, 0}, 1, 2, Col::red);
         },
         30},
        {"cube",
         [] {
             Dbg::Cube({0, 0, 0}, {1, 2, 3}, Col::red);
         },
         12},
        {"curve",
         [] {
             std::vector<Vector3> p{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}};
             Dbg::Curve(p, Col::red, 0, true, 0.1f, Col::blue);
         },
         2 + 3 * 30},
    };
    for (const Case& c : cases) {
        DebugDraw::Clear();
        c.draw();
        EXPECT_EQ(DebugDraw::lines().size(), c.lines) << c.what;
    }
    // Sphere lines lie on the sphere; cube edges are axis-aligned and of the box's sizes.
    DebugDraw::Clear();
    Dbg::Sphere({1, 2, 3}, 2, Col::red);
    for (const auto& l : DebugDraw::lines())
        EXPECT_NEAR((l.a - Vector3{1, 2, 3}).magnitude(), 2, 1e-4f);
    DebugDraw::Clear();
    Dbg::Cube({0, 0, 0}, {1, 2, 3}, Col::red);
    float total = 0;
    for (const auto& l : DebugDraw::lines()) total += (l.b - l.a).magnitude();
    EXPECT_NEAR(total, 4 * (1 + 2 + 3), 1e-4f);
    DebugDraw::Clear();
}

TEST(Rgx, PatternsMatchWhatTheyName) {
    EXPECT_TRUE(Rgx::IsFullMatch("-12", Rgx::Int));
    EXPECT_TRUE(Rgx::IsFullMatch("+7", Rgx::Int));
    EXPECT_FALSE(Rgx::IsFullMatch("1.5", Rgx::Int));
    EXPECT_TRUE(Rgx::IsMatch("1.5", Rgx::Int)) << "in part";
    EXPECT_TRUE(Rgx::IsFullMatch(".5", Rgx::Float));
    EXPECT_TRUE(Rgx::IsFullMatch("-2.5e-3", Rgx::EInFloat));
    EXPECT_FALSE(Rgx::IsFullMatch("-2.5e-3", Rgx::Float));
    for (const char* hex : {"#A0b1C2", "A0b1C2", "#A0B1C2FF", "a0b1c2ff"})
        EXPECT_TRUE(Rgx::IsFullMatch(hex, Rgx::HexColor)) << hex;
    for (const char* hex : {"#A0B1C", "#A0B1C2F", "#G0B1C2"})
        EXPECT_FALSE(Rgx::IsFullMatch(hex, Rgx::HexColor)) << hex;
}

TEST(Rgx, ReplaceAndSplit) {
    // The + takes 22 as one match, so it becomes a single dash.
    EXPECT_EQ(Rgx::Replace("a1b22c", "[0-9]+", "-"), "a-b-c");
    // Empty pieces are kept between neighbouring separators and after a trailing one, and empty
    // input gives one empty piece. Callers can therefore count on one more piece than there are
    // separators.
    EXPECT_EQ(Rgx::Split("a, b,,c", ",\\s*"), (std::vector<std::string>{"a", "b", "", "c"}));
    EXPECT_EQ(Rgx::Split("a,b,", ","), (std::vector<std::string>{"a", "b", ""}));
    EXPECT_EQ(Rgx::Split("", ","), (std::vector<std::string>{""}));
    // Capture must begin before the broken patterns are used, because the count below expects one
    // error from each of the two calls.
    LogCapture log;
    EXPECT_FALSE(Rgx::IsMatch("abc", "([")) << "a broken pattern matches nothing";
    EXPECT_EQ(Rgx::Replace("abc", "([", "x"), "abc");
    EXPECT_EQ(log.Count(engine::LogType::Error), 2);
}
