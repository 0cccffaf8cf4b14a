#include "game/GameTypes.h"

#include "game/demo/DemoTypes.h"
#include "game/economy/EconomyTypes.h"
#include "game/flow/GameCoreTypes.h"
#include "game/leftovers/LeftoversTypes.h"
#include "game/player/PlayerTypes.h"
#include "game/presentation/PresentationTypes.h"
#include "game/services/ServicesTypes.h"
#include "game/ship/ShipTypes.h"
#include "game/world/WorldTypes.h"

void RegisterGameTypes() {
    RegisterGameCoreTypes();
    RegisterPresentationTypes();
    RegisterWorldTypes();
    RegisterShipTypes();
    RegisterEconomyTypes();
    RegisterLeftoversTypes();
    RegisterPlayerTypes();
    RegisterDemoTypes();
    RegisterServicesTypes();
}
