#include "game/presentation/FlexibleUI.h"

#include "engine/core/TypeRegistry.h"

void FlexibleUI::Register() {
    engine::TypeRegistry::Register<FlexibleUI>("FlexibleUI")
        .Field("skinData", &FlexibleUI::skinData);
}
