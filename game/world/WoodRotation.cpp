#include "game/world/WoodRotation.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

void WoodRotation::Start() {
    const int axis = int(type);
    // A type outside 0 to 2 leaves i alone, at 0 by default.
    if (axis >= 0 && axis <= 2) i = axis;
}

void WoodRotation::Update() {
    if (!IsPlaying()) return;
    const Vector3 axes[] = {Vector3::right(), Vector3::up(), Vector3::forward()};
    tf()->Rotate(axes[i] * rotSpeed, false);
}

void WoodRotation::Register() {
    engine::TypeRegistry::RegisterEnum<AxisType>(
        "AxisType", {{"X", AxisType::X}, {"Y", AxisType::Y}, {"Z", AxisType::Z}});
    engine::TypeRegistry::Register<WoodRotation>("WoodRotation")
        .Field("type", &WoodRotation::type)
        .Field("rotSpeed", &WoodRotation::rotSpeed);
}
