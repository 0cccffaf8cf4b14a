// One row of the developer panel's list of saved values: the key and the row object that
// shows and edits it.
#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/enums/Data.h"

struct SavedDataRow {
    static void Register();  // its fields, for content

    Data key = Data::IsWin;
    engine::Ref<engine::GameObject> go;
};
