#include "engine/render/Shaders.h"

namespace engine::shaders {

namespace {
// Shared by every fragment shader: fog by distance from the camera (1 = no fog).
#define ISLAND_FOG                                                                               \
    "uniform int uFogMode;\n"                                                                    \
    "uniform vec3 uFogParams;\n" /* start, end, density */                                       \
    "uniform vec3 uFogColor;\n"                                                                  \
    "float FogFactor(float d) {\n"                                                               \
    "    if (uFogMode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, " \
    "1e-4), 0.0, 1.0);\n"                                                                        \
    "    if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);\n"                   \
    "    if (uFogMode == 3) { float k = uFogParams.z * d; return clamp(exp(-k * k), 0.0, 1.0); " \
    "}\n"                                                                                        \
    "    return 1.0;\n"                                                                          \
    "}\n"
}  // namespace

// The mesh program's bodies; MeshShader puts the version line and its switches in front.
// Lit per face: the normal is the same over a triangle and the light is directional, so the
// lighting is worked out once per vertex and the colour arrives lit.
const char* const kMeshVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec4 uColor;
#if defined(LIT_PER_FACE) || defined(LIT_SMOOTH)
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
#endif
#ifdef LIT_SMOOTH
out vec3 vNormal;
#endif
#ifdef FOG
out vec3 vWorld;
#endif
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
#ifdef FOG
    vWorld = world.xyz;
#endif
    vColor = uColor * aColor;
#if defined(LIT_PER_FACE) || defined(LIT_SMOOTH)
    // Normals through the cofactor matrix: right under non-uniform scale, no inverse needed.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    vec3 n = cofactor * aNormal * sign(dot(c0, cross(c1, c2)));
#ifdef LIT_SMOOTH
    vNormal = n;
#else
    vColor.rgb *= uAmbient + uLightColor * max(dot(normalize(n), uToLight), 0.0);
#endif
#endif
    gl_Position = uViewProj * world;
}
)";

// The order of steps matters: the alpha test sees the unlit alpha, fog covers the lit colour, and
// premultiplying comes last so that the fog colour is scaled by alpha too. Linear fog from 10 to
// 50 at distance 20 gives (50 - 20) / 40 = 0.75, a quarter fog colour; the 1e-4 floor avoids
// dividing by zero when start equals end. FOG must be left undefined for no fog, since a value
// other than 1 or 2 selects the squared falloff. No default float precision is declared here, so
// the text put in front has to supply it.
const char* const kMeshFragmentBody = R"(
#ifdef FOG
uniform vec3 uFogParams;  // start, end, density
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
in vec3 vWorld;
float FogFactor(float d) {
#if FOG == 1
    return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
#elif FOG == 2
    return clamp(exp(-uFogParams.z * d), 0.0, 1.0);
#else
    float k = uFogParams.z * d;
    return clamp(exp(-k * k), 0.0, 1.0);
#endif
}
#endif
#ifdef LIT_SMOOTH
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
in vec3 vNormal;
#endif
#ifdef ALPHA_TEST
uniform float uCutoff;
#endif
in vec4 vColor;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef ALPHA_TEST
    if (base.a < uCutoff) discard;
#endif
    vec3 rgb = base.rgb;
#ifdef LIT_SMOOTH
    rgb *= uAmbient + uLightColor * max(dot(normalize(vNormal), uToLight), 0.0);
#endif
#ifdef FOG
    rgb = mix(uFogColor, rgb, FogFactor(length(vWorld - uCameraPos)));
#endif
#ifdef PREMULTIPLY
    fragColor = vec4(rgb * base.a, base.a);
#else
    fragColor = vec4(rgb, base.a);
#endif
}
)";

// Lays a flat quad on the ground, raised by 0.02 so that it does not fight the ground for depth.
// Centre (5, 0, 5) with radius 2 puts corner (1, 1) at (7, 0.02, 7). The corner is passed on
// unscaled, so the fragment stage finds the rim at length 1 whatever the radius. The version
// directive must open the shader text, hence no line break after the raw string's bracket.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aBlob;  // centre on the ground, radius
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
out vec2 vCorner;
out float vDistance;
void main() {
    vec3 p = aBlob.xyz + vec3(aCorner.x * aBlob.w, 0.02, aCorner.y * aBlob.w);
    vCorner = aCorner;
    vDistance = length(p - uCameraPos);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Fog thins the alpha here instead of mixing in the fog colour, because the ground below carries
// its own fog. With strength 0.6 and no fog, r = 0.7 is halfway from 0.4 to 1.0, so the alpha is
// 0.3. The precision line has to stand before the fog text, which already uses floats.
const char* const kShadowFragment = "#version 300 es\nprecision highp float;\n" ISLAND_FOG R"(
in vec2 vCorner;
in float vDistance;
uniform float uStrength;
out vec4 fragColor;
void main() {
    // No discard: past the rim the alpha is 0, which the blend leaves as it was, and a shader
    // that cannot discard keeps the depth test ahead of it.
    float r = length(vCorner);
    float a = uStrength * (1.0 - smoothstep(0.4, 1.0, r)) * FogFactor(vDistance);
    fragColor = vec4(0.0, 0.0, 0.05, a);
}
)";

// Spreads the quad along the camera's right and up axes so that it faces the camera. Half the size
// is applied to each corner, so with corners at -1 and 1 a size of 2 gives a quad 2 units wide.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aParticle;  // position, size
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCameraPos;
out vec2 vCorner;
out vec4 vColor;
out float vDistance;
void main() {
    vec3 p = aParticle.xyz + (uCamRight * aCorner.x + uCamUp * aCorner.y) * (aParticle.w * 0.5);
    vCorner = aCorner;
    vColor = aColor;
    vDistance = length(p - uCameraPos);
    gl_Position = uViewProj * vec4(p, 1.0);
}
)";

// Cuts a disc out of the quad and softens its rim: at r = 0.9 half the alpha is left. The
// premultiplied output is formed last because it needs the faded alpha and the fogged colour;
// uPremultiply has to agree with the blend function in use.
const char* const kParticleFragment = "#version 300 es\nprecision highp float;\n" ISLAND_FOG R"(
in vec2 vCorner;
in vec4 vColor;
in float vDistance;
uniform vec4 uTint;
uniform bool uPremultiply;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    vec4 c = uTint * vColor;
    c.a *= 1.0 - smoothstep(0.8, 1.0, r);
    c.rgb = mix(uFogColor, c.rgb, FogFactor(vDistance));
    fragColor = uPremultiply ? vec4(c.rgb * c.a, c.a) : c;
}
)";

// Positions are taken as world space: no model matrix is applied.
const char* const kLineVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kLineFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

#undef ISLAND_FOG

}  // namespace engine::shaders
