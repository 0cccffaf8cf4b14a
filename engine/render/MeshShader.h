// Which build of the mesh program draws a material: lit per face, lit smooth or unlit; the
// alpha test only for cut-out materials (a shader that can discard loses early depth
// rejection); premultiplied alpha; and the scene's fog mode compiled in. Flat shading takes
// face normals from the vertex data, so the fragment work is a colour, fog and nothing else.
#pragma once

#include <string>

#include "engine/render/Material.h"

namespace engine {

struct MeshShader {
    static constexpr int kFogModes = 4;  // none, linear, exponential, exponential squared
    static constexpr int kCount = 3 * 2 * 2 * kFogModes;

    ShaderKind shading = ShaderKind::LitSmooth;
    bool alphaTest = false;
    bool premultiply = false;
    int fog = 0;  // 0: none, else the FogMode's number

    static MeshShader For(const Material& m, int fog);
    static int SceneFog();  // the fog number RenderSettings ask for (0 when fog is off)

    bool faceNormals() const { return shading == ShaderKind::LitFlat; }  // wants the per-face copy
    int index() const;  // 0 .. kCount-1, one per distinct build
    std::string VertexSource() const;
    std::string FragmentSource() const;

    bool operator==(const MeshShader&) const = default;
};

}  // namespace engine
