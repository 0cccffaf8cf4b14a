/*
 * Gathers the core's registration calls into one function. An enumeration or record goes in before
 * the type that holds it: Data before SavedDataRow, then SavedDataRow and GameState before
 * GameSettings.
 */
#include "game/core/GameCoreTypes.h"

#include "game/core/EventManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/core/SavedDataRow.h"
#include "game/core/VarTime.h"
#include "game/enums/Data.h"
#include "game/enums/FollowType.h"
#include "game/enums/GameState.h"

void RegisterGameCoreTypes() {
    RegisterGameState();
    RegisterFollowType();
    RegisterData();
    RegisterVarTimes();
    SavedDataRow::Register();
    GameController::Register();
    EventManager::Register();
    GameSettings::Register();
}
