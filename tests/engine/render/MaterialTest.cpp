// Material: rendering-mode states, named properties, loading from content files.
#include <gtest/gtest.h>

#include "engine/core/Assets.h"
#include "engine/render/RenderTypes.h"

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"

using namespace engine;

namespace {

// Checks how a material turns a rendering mode into blend factors, depth writing, keywords and a
// render queue, and how materials are copied and read from JSON. Each ModeCase row holds the full
// set of states expected for one mode and feeds the parameterised test. The loading tests go from
// JSON values in memory to temporary files and then to the shipped content folder. In all of them
// a refused material is a null pointer together with a message in the error string.
struct ModeCase {
    RenderingMode mode;
    int src, dst, zWrite;
    bool alphaTest, alphaBlend, premultiply;
    int rawQueue, queue;
    bool afterOpaques;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter, instead of dumping the raw bytes of the struct.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << "mode " << int(c.mode); }

class RenderingModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(RenderingModes, SetBlendDepthKeywordsAndQueue) {
    const ModeCase& c = GetParam();
    Material m(ShaderKind::LitFlat);
    // Start from a different mode so every state must be set, not left over.
    m.SetRenderingMode(c.mode == RenderingMode::Fade ? RenderingMode::Cutout : RenderingMode::Fade);
    m.SetRenderingMode(c.mode);
    EXPECT_EQ(m.GetInt("_SrcBlend"), c.src);
    EXPECT_EQ(m.GetInt("_DstBlend"), c.dst);
    EXPECT_EQ(m.GetInt("_ZWrite"), c.zWrite);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHATEST_ON"), c.alphaTest);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHABLEND_ON"), c.alphaBlend);
    EXPECT_EQ(m.IsKeywordEnabled("_ALPHAPREMULTIPLY_ON"), c.premultiply);
    // The raw queue is the stored value and renderQueue() the one in effect. They differ only for
    // Opaque, which stores -1 and resolves to 2000.
    EXPECT_EQ(m.rawRenderQueue(), c.rawQueue);
    EXPECT_EQ(m.renderQueue(), c.queue);
    EXPECT_EQ(m.drawnAfterOpaques(), c.afterOpaques);
    EXPECT_EQ(m.renderingMode(), c.mode);
    // Either blending keyword counts as blending. Cutout does not: it has only the alpha test.
    EXPECT_EQ(m.blends(), c.alphaBlend || c.premultiply);
    EXPECT_EQ(m.zWrite(), c.zWrite == 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RenderingModes,
    ::testing::Values(
        ModeCase{RenderingMode::Opaque, 1, 0, 1, false, false, false, -1, 2000, false},
        ModeCase{RenderingMode::Cutout, 1, 0, 1, true, false, false, 2450, 2450, false},
        ModeCase{RenderingMode::Fade, 5, 10, 0, false, true, false, 3000, 3000, true},
        ModeCase{RenderingMode::Transparent, 1, 10, 0, false, false, true, 3000, 3000, true}));

TEST(MaterialTest, UnknownModeChangesNothing) {
    Material m;
    m.SetRenderingMode(RenderingMode::Fade);
    // The cast makes a value that no enumerator has. The material must stay wholly in its earlier
    // mode, queue included.
    m.SetRenderingMode(RenderingMode(7));
    EXPECT_EQ(m.renderingMode(), RenderingMode::Fade);
    EXPECT_EQ(m.renderQueue(), 3000);
}

TEST(MaterialTest, NamedColoursAndCopies) {
    Material m(ShaderKind::Unlit, Color(1, 0, 0), "Red");
    EXPECT_EQ(m.color(), Color(1, 0, 0));
    EXPECT_EQ(m.GetColor("_Color"), Color(1, 0, 0));
    // Reading a colour that was never set gives clear rather than an error.
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color::clear());
    m.SetColor("_EmissionColor", Color(0, 1, 0));
    EXPECT_TRUE(m.HasColor("_EmissionColor"));
    // The clone takes over the values set so far, such as the emission colour, but later changes
    // stay separate and it gets an id of its own.
    auto copy = m.Clone();
    copy->setColor(Color(0, 0, 1));
    EXPECT_EQ(m.color(), Color(1, 0, 0));
    EXPECT_EQ(copy->GetColor("_EmissionColor"), Color(0, 1, 0));
    EXPECT_NE(copy->id(), m.id());
}

TEST(MaterialTest, FromJsonReadsEveryKey) {
    auto j = nlohmann::json::parse(R"({
        "name": "Glass", "shader": "Lit/Flat", "color": "#FF800080", "renderingMode": "Fade",
        "colors": {"_Tint": [0.1, 0.2, 0.3]}, "floats": {"_Cutoff": 0.25}, "keywords": ["_FOO"],
        "renderQueue": 3100 })");
    std::string error;
    auto m = Material::FromJson(j, &error);
    ASSERT_TRUE(m) << error;
    EXPECT_EQ(m->name, "Glass");
    EXPECT_EQ(m->shader, ShaderKind::LitFlat);
    // The digits run red, green, blue, alpha, so #FF800080 has 0x80 = 128 for both green and
    // alpha, about 0.502.
    EXPECT_NEAR(m->color().g, 128 / 255.f, 1e-6f);
    EXPECT_NEAR(m->color().a, 128 / 255.f, 1e-6f);
    // An array of three numbers is accepted and gets an alpha of 1.
    EXPECT_EQ(m->GetColor("_Tint"), Color(0.1f, 0.2f, 0.3f, 1));
    EXPECT_FLOAT_EQ(m->cutoff(), 0.25f);
    EXPECT_TRUE(m->IsKeywordEnabled("_FOO"));
    EXPECT_EQ(m->renderingMode(), RenderingMode::Fade);
    EXPECT_EQ(m->renderQueue(), 3100);  // the explicit queue wins over the mode's
}

TEST(MaterialTest, BadContentNamesTheKey) {
    struct Bad {
        const char* json;
        const char* mentions;
    };
    // Each text is valid JSON, so the refusal has to come from FromJson. The cases cover unknown
    // names, a colour with five digits, one with two components, a misspelt key, wrong value types
    // and a root that is not an object. For a nested value the message must name the inner key, as
    // with _Cutoff.
    const Bad cases[] = {
        {R"({"shader": "Toon"})", "shader"},
        {R"({"color": "#12345"})", "color"},
        {R"({"color": [1, 2]})", "color"},
        {R"({"renderingMode": "Glass"})", "renderingMode"},
        {R"({"colour": "#ffffff"})", "colour"},
        {R"({"floats": {"_Cutoff": "half"}})", "_Cutoff"},
        {R"({"renderQueue": 2.5})", "renderQueue"},
        {R"([1, 2])", "object"},
    };
    for (const Bad& b : cases) {
        std::string error;
        EXPECT_FALSE(Material::FromJson(nlohmann::json::parse(b.json), &error)) << b.json;
        EXPECT_NE(error.find(b.mentions), std::string::npos) << error;
    }
}

TEST(MaterialTest, LoadFromFileNamesTheFileAndDefaultsTheName) {
    auto dir = std::filesystem::temp_directory_path() / "island_material_test";
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(dir / "Leaf.json") << R"({"color": [0.2, 0.8, 0.3]})";
    // Cut off in the middle, so that the JSON parser itself fails; this must come back as null
    // with a message, not as an exception.
    std::ofstream(dir / "Broken.json") << R"({"color": )";
    std::string error;
    auto leaf = Material::LoadFromFile(dir / "Leaf.json", &error);
    ASSERT_TRUE(leaf) << error;
    // The file has no name key, so its name without the extension is used.
    EXPECT_EQ(leaf->name, "Leaf");
    EXPECT_EQ(leaf->shader, ShaderKind::LitSmooth);
    EXPECT_FALSE(Material::LoadFromFile(dir / "Broken.json", &error));
    EXPECT_NE(error.find("Broken.json"), std::string::npos);
    EXPECT_FALSE(Material::LoadFromFile(dir / "Missing.json", &error));
    EXPECT_NE(error.find("Missing.json"), std::string::npos);
    std::filesystem::remove_all(dir);
}

// The shipped palette must load: a typo there would only show as a missing colour in game.
TEST(MaterialTest, ContentMaterialsAllLoad) {
    RegisterRenderTypes();
    // Built from a path fixed at compile time, so the test does not depend on the working
    // directory.
    auto dir = std::filesystem::path(ISLAND_SOURCE_DIR) / "content" / "resources" / "Materials";
    ASSERT_TRUE(std::filesystem::is_directory(dir));
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".json") continue;
        std::string stem = entry.path().stem().string();
        // Asset names are relative to the resources folder and carry no extension.
        auto m = Assets::LoadShared<Material>("Materials/" + stem);
        EXPECT_TRUE(m) << stem;
        if (m) {
            // Also catches a name key inside the file that disagrees with the file name.
            EXPECT_EQ(m->name, stem);
        }
        ++count;
    }
    // Without this an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(count, 0);
}

}  // namespace

// These numbers parse without trouble, since JSON values are held as doubles or 64-bit integers.
// 1e300 and -1e39 exceed the float range of about 3.4e38, and 5000000000 exceeds a 32-bit int, so
// narrowing them unchecked would give infinity or a wrong queue.
TEST(MaterialTest, NumbersBeyondAFloatAreRefused) {
    const char* cases[] = {
        R"({"color": [1e300, 0, 0]})",
        R"({"floats": {"_Glossiness": -1e39}})",
        R"({"renderQueue": 5000000000})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_EQ(Material::FromJson(nlohmann::json::parse(text), &error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}
