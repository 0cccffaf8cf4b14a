#include "game/leftovers/LeftoversTypes.h"

#include "game/leftovers/AtlasMapBuilder.h"
#include "game/leftovers/BotRandomMoveController.h"
#include "game/leftovers/BotSpawner.h"
#include "game/leftovers/BotWander.h"
#include "game/leftovers/EnvSpawner.h"
#include "game/leftovers/ForwardHouseSpawner.h"
#include "game/leftovers/GlassMover.h"
#include "game/leftovers/PlayerBlocksBusterController.h"
#include "game/leftovers/PlayerCollectCubesController.h"
#include "game/leftovers/RoadBuilder.h"
#include "game/leftovers/RoadData.h"

void RegisterLeftoversTypes() {
    BotSpawner::Register();
    BotRandomMoveController::Register();
    BotWander::Register();
    EnvSpawner::Register();
    RoadData::Register();
    RoadBuilder::Register();
    AtlasMapBuilder::Register();
    PlayerBlocksBusterController::Register();
    PlayerCollectCubesController::Register();
    ForwardHouseSpawner::Register();
    GlassMover::Register();
}
