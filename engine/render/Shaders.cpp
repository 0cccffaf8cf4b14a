#include "engine/render/Shaders.h"

namespace engine::shaders {

namespace {
// Shared by every fragment shader: fog by distance from the camera (1 = no fog).
#define ISLAND_FOG                                                        \
    "uniform int uFogMode;\n"                                             \
    "uniform vec3 uFogParams;\n" /* start, end, density */                \
    "uniform vec3 uFogColor;\n"                                           \
    "float FogFactor(float d) {\n"                                        \
    "    if (uFogMode == 1) return clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);\n" \
    "    if (uFogMode == 2) return clamp(exp(-uFogParams.z * d), 0.0, 1.0);\n" \
    "    if (uFogMode == 3) { float k = uFogParams.z * d; return clamp(exp(-k * k), 0.0, 1.0); }\n" \
    "    return 1.0;\n"                                                   \
    "}\n"
}  // namespace

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Normals through the cofactor matrix: right under non-uniform scale, no inverse needed.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    mat3 cofactor = mat3(cross(c1, c2), cross(c2, c0), cross(c0, c1));
    vNormal = cofactor * aNormal * sign(dot(c0, cross(c1, c2)));
    vColor = aColor;
    gl_Position = uViewProj * world;
}
)";

const char* const kMeshFragment = "#version 300 es\nprecision highp float;\n" ISLAND_FOG R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform int uShading;  // 0 lit flat, 1 lit smooth, 2 unlit
uniform float uCutoff;  // alpha test threshold; negative: none
uniform bool uPremultiply;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
out vec4 fragColor;
void main() {
    vec4 base = uColor * vColor;
    if (base.a < uCutoff) discard;
    vec3 rgb = base.rgb;
    if (uShading != 2) {
        // Flat: the face's own normal from the screen-space slope of the surface.
        vec3 n = uShading == 0 ? cross(dFdy(vWorld), dFdx(vWorld)) : vNormal;
        n = normalize(n);
        rgb *= uAmbient + uLightColor * max(dot(n, uToLight), 0.0);
    }
    rgb = mix(uFogColor, rgb, FogFactor(length(vWorld - uCameraPos)));
    fragColor = uPremultiply ? vec4(rgb * base.a, base.a) : vec4(rgb, base.a);
}
)";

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

const char* const kShadowFragment = "#version 300 es\nprecision highp float;\n" ISLAND_FOG R"(
in vec2 vCorner;
in float vDistance;
uniform float uStrength;
out vec4 fragColor;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    float a = uStrength * (1.0 - smoothstep(0.4, 1.0, r)) * FogFactor(vDistance);
    fragColor = vec4(0.0, 0.0, 0.05, a);
}
)";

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
