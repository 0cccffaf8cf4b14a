// Scene-wide lighting settings: the ambient light and distance fog. Content sets them with
// the scene; Reset() restores the defaults.
#pragma once

#include "engine/math/Color.h"

namespace engine {

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline Color ambientLight{0.212f, 0.227f, 0.259f};
    static inline bool fog = false;
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline Color fogColor{0.5f, 0.5f, 0.5f};
    static inline float fogDensity = 0.01f;    // exponential modes
    static inline float fogStartDistance = 0;  // linear mode
    static inline float fogEndDistance = 300;  // linear mode
    static inline float blobShadowStrength =
        0.35f;                                   // darkness at the centre of a blob shadow, 0..1
    static inline float blobShadowScale = 1.5f;  // radius over the caster's half width

    static void Reset() {
        ambientLight = {0.212f, 0.227f, 0.259f};
        fog = false;
        fogMode = FogMode::ExponentialSquared;
        fogColor = {0.5f, 0.5f, 0.5f};
        fogDensity = 0.01f;
        fogStartDistance = 0;
        fogEndDistance = 300;
        blobShadowStrength = 0.35f;
        blobShadowScale = 1.5f;
    }
};

}  // namespace engine
