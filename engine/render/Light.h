// A light source. The renderer lights the scene with the first enabled directional light,
// shining along its transform's forward axis.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class LightType { Directional = 1 };

class Light : public Component {
public:
    ~Light() override;
    static void Register();  // its fields, for content
    void OnEnable() override;
    void OnDisable() override;

    LightType type = LightType::Directional;
    Color color{1.0f, 0.957f, 0.839f};  // warm sunlight
    float intensity = 1;

    Vector3 direction() const;  // where the light travels: the transform's forward
    static Light* main();       // the first enabled directional light, or null
    static const std::vector<Light*>& enabledLights();
};

}  // namespace engine
