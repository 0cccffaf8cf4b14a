#include "game/world/Water.h"

#include "engine/core/TypeRegistry.h"

void Water::Register() {
    engine::TypeRegistry::Register<Water>("Water").Field("barrier", &Water::barrier);
}
