#include "game/base/SavedDataRow.h"

#include "engine/core/TypeRegistry.h"

void SavedDataRow::Register() {
    engine::TypeRegistry::Register<SavedDataRow>("SavedDataRow")
        .Field("key", &SavedDataRow::key)
        .Field("go", &SavedDataRow::go);
}
