// GLSL ES 3.00 sources of the renderer's programs: meshes (lit per face, lit smooth, unlit),
// blob shadows, particles and debug lines.
#pragma once

namespace engine::shaders {

extern const char* const kMeshVertexBody;  // without the version line: see MeshShader
extern const char* const kMeshFragmentBody;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;

}  // namespace engine::shaders
