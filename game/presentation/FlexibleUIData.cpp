/*
 * Registers the palette's fields, then the palette itself as a data type that assets can be loaded
 * as.
 */
#include "game/presentation/FlexibleUIData.h"

#include "engine/core/Assets.h"
#include "engine/core/TypeRegistry.h"

void FlexibleUIData::Register() {
    engine::TypeRegistry::Register<FlexibleUIData>("FlexibleUIData")
        .Field("colors", &FlexibleUIData::colors)
        .Field("fonts", &FlexibleUIData::fonts)
        .Field("isUpdate", &FlexibleUIData::isUpdate);
    // A second registration under the same name, this time with the asset system.
    engine::Assets::RegisterDataType<FlexibleUIData>("FlexibleUIData");
}
