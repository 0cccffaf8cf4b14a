// The 19 persistent keys with their types and defaults: what a missing entry reads as. Kept
// apart from the game controller (which hands it out as GameController::Datas()) so that the
// save tool can read it without the game.
#pragma once

#include <map>

#include "game/data/ExtensionData.h"
#include "game/enums/Data.h"

// The boxed default of every key, in key order; built on first use, never changed.
const std::map<Data, DataValue>& DataDefaults();
