#include "game/core/GameCoreTypes.h"

#include "game/core/ColorPicker.h"
#include "game/core/EventManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/core/SavedDataRow.h"
#include "game/core/VarTime.h"
#include "game/enums/Data.h"
#include "game/enums/FollowType.h"
#include "game/enums/GameState.h"
#include "game/enums/Vib.h"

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
