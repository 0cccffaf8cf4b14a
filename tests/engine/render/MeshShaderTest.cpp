// MeshShader: which build of the mesh program a material gets, and what each build contains.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshShader.h"
#include "engine/render/RenderSettings.h"

using namespace engine;

namespace {

bool Has(const std::string& source, const std::string& what) {
    return source.find(what) != std::string::npos;
}

// Whether the compiled program could throw fragments away: the discard is only reachable
// under the alpha-test switch.
bool CanDiscard(const MeshShader& s) { return Has(s.FragmentSource(), "#define ALPHA_TEST"); }

struct ModeCase {
    RenderingMode mode;
    bool alphaTest, premultiply;
};

class MeshShaderModes : public ::testing::TestWithParam<ModeCase> {};

// A reachable discard can cost the GPU its early depth test, so only Cutout should pay for it.
// Each mode runs with all three shader kinds, because the switches must not depend on the
// lighting.
TEST_P(MeshShaderModes, OnlyCutOutMaterialsGetTheDiscardBuild) {
    const ModeCase c = GetParam();
    for (ShaderKind kind : {ShaderKind::LitFlat, ShaderKind::LitSmooth, ShaderKind::Unlit}) {
        Material m(kind);
        m.SetRenderingMode(c.mode);
        MeshShader s = MeshShader::For(m, 0);
        EXPECT_EQ(s.alphaTest, c.alphaTest) << int(c.mode);
        EXPECT_EQ(CanDiscard(s), c.alphaTest) << int(c.mode);
        EXPECT_EQ(s.premultiply, c.premultiply) << int(c.mode);
        EXPECT_EQ(Has(s.FragmentSource(), "#define PREMULTIPLY"), c.premultiply);
    }
}

// Fade expects neither switch, just like Opaque, although it blends; only Transparent multiplies
// the colour by alpha in the shader.
INSTANTIATE_TEST_SUITE_P(All, MeshShaderModes,
                         ::testing::Values(ModeCase{RenderingMode::Opaque, false, false},
                                           ModeCase{RenderingMode::Cutout, true, false},
                                           ModeCase{RenderingMode::Fade, false, false},
                                           ModeCase{RenderingMode::Transparent, false, true}));

TEST(MeshShaderTest, TheDiscardSitsBehindTheAlphaTestSwitch) {
    // The body holds the discard; a build without the switch must not reach it.
    Material opaque(ShaderKind::LitFlat);
    std::string f = MeshShader::For(opaque, 0).FragmentSource();
    size_t discard = f.find("discard");
    ASSERT_NE(discard, std::string::npos);
    // Searches backwards from the discard, so this is the nearest guard before it.
    size_t guard = f.rfind("#ifdef ALPHA_TEST", discard);
    ASSERT_NE(guard, std::string::npos);
    // If the guarded block closed before the discard, the first #endif after the guard would come
    // earlier than the first one after the discard. Equal positions show that the discard is
    // inside.
    EXPECT_EQ(f.find("#endif", guard), f.find("#endif", discard));  // no #endif in between
}

TEST(MeshShaderTest, FlatShadingWantsFaceNormalsAndLightsPerVertex) {
    Material flat(ShaderKind::LitFlat), smooth(ShaderKind::LitSmooth), unlit(ShaderKind::Unlit);
    MeshShader f = MeshShader::For(flat, 0), s = MeshShader::For(smooth, 0),
               u = MeshShader::For(unlit, 0);
    EXPECT_TRUE(f.faceNormals());
    EXPECT_FALSE(s.faceNormals());
    EXPECT_FALSE(u.faceNormals());
    EXPECT_TRUE(Has(f.VertexSource(), "#define LIT_PER_FACE"));
    EXPECT_FALSE(Has(f.FragmentSource(), "#define LIT_SMOOTH"));  // nothing lit per pixel
    EXPECT_TRUE(Has(s.FragmentSource(), "#define LIT_SMOOTH"));
    for (const MeshShader& m : {f, s, u}) EXPECT_FALSE(Has(m.FragmentSource(), "dFd"));
}

TEST(MeshShaderTest, FogFollowsTheSceneSettings) {
    // The settings are static, so values left by another test would otherwise decide the first
    // check.
    RenderSettings::Reset();
    EXPECT_EQ(MeshShader::SceneFog(), 0);
    RenderSettings::fog = true;
    for (FogMode mode : {FogMode::Linear, FogMode::Exponential, FogMode::ExponentialSquared}) {
        RenderSettings::fogMode = mode;
        int fog = MeshShader::SceneFog();
        // With fog on, the result is the mode's own number, and 0 is kept for fog being off. The
        // same number appears in the #define, so the enum values and the shader text must stay in
        // step.
        EXPECT_EQ(fog, int(mode));
        MeshShader s = MeshShader::For(Material(ShaderKind::Unlit), fog);
        EXPECT_TRUE(Has(s.FragmentSource(), "#define FOG " + std::to_string(int(mode))));
    }
    RenderSettings::Reset();
    MeshShader none = MeshShader::For(Material(ShaderKind::Unlit), MeshShader::SceneFog());
    // Without fog the switch is absent altogether, not defined as 0, and that holds for both
    // stages.
    EXPECT_FALSE(Has(none.FragmentSource(), "#define FOG"));
    EXPECT_FALSE(Has(none.VertexSource(), "#define FOG"));
}

// Walks through every combination of kind, alpha test, premultiply and fog. The indices are
// distinct, lie from 0 to kCount - 1 and number kCount, so they fill the range without gaps. A new
// switch or shader kind has to be added to these loops as well as to kCount.
TEST(MeshShaderTest, EveryBuildHasItsOwnIndex) {
    std::set<int> seen;
    for (ShaderKind kind : {ShaderKind::LitFlat, ShaderKind::LitSmooth, ShaderKind::Unlit})
        for (bool alphaTest : {false, true})
            for (bool premultiply : {false, true})
                for (int fog = 0; fog < MeshShader::kFogModes; ++fog) {
                    MeshShader s{kind, alphaTest, premultiply, fog};
                    EXPECT_GE(s.index(), 0);
                    EXPECT_LT(s.index(), MeshShader::kCount);
                    EXPECT_TRUE(seen.insert(s.index()).second) << s.index();
                }
    EXPECT_EQ(int(seen.size()), MeshShader::kCount);
}

// Values on both sides of the valid range fall back to 0; kept as they are, they could push
// index() outside its range.
TEST(MeshShaderTest, AnUnknownFogNumberMeansNoFog) {
    EXPECT_EQ(MeshShader::For(Material(ShaderKind::Unlit), 7).fog, 0);
    EXPECT_EQ(MeshShader::For(Material(ShaderKind::Unlit), -1).fog, 0);
}

}  // namespace
