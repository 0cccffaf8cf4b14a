#include "game/leftovers/LeftoversTypes.h"

#include "game/leftovers/BotRandomMoveController.h"
#include "game/leftovers/BotSpawner.h"
#include "game/leftovers/BotWander.h"
#include "game/leftovers/EnvSpawner.h"

void RegisterLeftoversTypes() {
    BotSpawner::Register();
    BotRandomMoveController::Register();
    BotWander::Register();
    EnvSpawner::Register();
}
