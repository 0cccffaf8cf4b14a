#include "game/flow/GameCoreTypes.h"

#include "game/base/ColorPicker.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/base/SavedDataRow.h"
#include "game/base/VarTime.h"
#include "game/enums/Data.h"
#include "game/enums/FollowType.h"
#include "game/enums/GameState.h"
#include "game/enums/Vib.h"
#include "game/flow/GameController.h"

void RegisterGameCoreTypes() {
    RegisterGameState();
    RegisterFollowType();
    RegisterVib();
    RegisterData();
    RegisterVarTimes();
    SavedDataRow::Register();
    GameController::Register();
    EventManager::Register();
    GameSettings::Register();
    ColorPicker::Register();
}
