#include "engine/render/MeshShader.h"

#include "engine/render/RenderSettings.h"
#include "engine/render/Shaders.h"

namespace engine {

namespace {
int ShadingIndex(ShaderKind k) {
    switch (k) {
        case ShaderKind::LitFlat:
            return 0;
        case ShaderKind::LitSmooth:
            return 1;
        case ShaderKind::Unlit:
            return 2;
    }
    return 1;
}
}  // namespace

MeshShader MeshShader::For(const Material& m, int fog) {
    MeshShader s;
    s.shading = m.shader;
    s.alphaTest = m.alphaTest();
    s.premultiply = m.premultiplyAlpha();
    // Any number outside the known modes means no fog, which keeps index() below kCount.
    s.fog = fog >= 0 && fog < kFogModes ? fog : 0;
    return s;
}

int MeshShader::SceneFog() { return RenderSettings::fog ? int(RenderSettings::fogMode) : 0; }

int MeshShader::index() const {
    return ((ShadingIndex(shading) * 2 + (alphaTest ? 1 : 0)) * 2 + (premultiply ? 1 : 0)) *
               kFogModes +
           fog;
}

std::string MeshShader::VertexSource() const {
    // GLSL wants #version before anything else, so the defines follow it.
    std::string s = "#version 300 es\n";
    if (shading == ShaderKind::LitFlat) s += "#define LIT_PER_FACE\n";
    if (shading == ShaderKind::LitSmooth) s += "#define LIT_SMOOTH\n";
    if (fog) s += "#define FOG " + std::to_string(fog) + "\n";
    return s + shaders::kMeshVertexBody;
}

std::string MeshShader::FragmentSource() const {
    std::string s = "#version 300 es\nprecision highp float;\n";
    if (shading == ShaderKind::LitSmooth) s += "#define LIT_SMOOTH\n";
    if (alphaTest) s += "#define ALPHA_TEST\n";
    if (premultiply) s += "#define PREMULTIPLY\n";
    if (fog) s += "#define FOG " + std::to_string(fog) + "\n";
    return s + shaders::kMeshFragmentBody;
}

}  // namespace engine
