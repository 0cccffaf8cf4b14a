#include "game/GameTypes.h"

#include "game/core/GameCoreTypes.h"
#include "game/demo/DemoTypes.h"
#include "game/leftovers/LeftoversTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/world/WorldTypes.h"

void RegisterGameTypes() {
    RegisterGameCoreTypes();
    RegisterPresentationTypes();
    RegisterWorldTypes();
    RegisterLeftoversTypes();
    RegisterPlayerTypes();
    RegisterDemoTypes();
}
