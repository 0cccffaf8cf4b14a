/*
 * Keeps lights in the shared EnabledList<Light> from OnEnable to OnDisable, so that main() and
 * enabledLights() need no scene search.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/EnabledList.h"

namespace engine {

// Covers a light destroyed while still enabled, which would otherwise leave a dangling pointer in
// the list. Removing one that is already gone does nothing.
Light::~Light() { EnabledList<Light>::Remove(this); }
void Light::OnEnable() { EnabledList<Light>::Add(this); }
void Light::OnDisable() { EnabledList<Light>::Remove(this); }

Vector3 Light::direction() const { return transform()->forward(); }

Light* Light::main() {
    // The list is in enabling order, so a light disabled and enabled again moves behind the
    // others.
    for (Light* l : EnabledList<Light>::items())
        if (l->type == LightType::Directional) return l;
    return nullptr;
}

const std::vector<Light*>& Light::enabledLights() { return EnabledList<Light>::items(); }

void Light::Register() {
    TypeRegistry::RegisterEnum<LightType>("LightType", {{"Directional", LightType::Directional}});
    TypeRegistry::Register<Light>("Light")
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity);
}

}  // namespace engine
