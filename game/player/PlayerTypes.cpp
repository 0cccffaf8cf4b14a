#include "game/player/PlayerTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/player/Inventory.h"
#include "game/player/Item.h"
#include "game/player/Player.h"

void RegisterPlayerTypes() {
    engine::TypeRegistry::Register<Player>("Player").Base<Character>();
    Item::Register();
    Inventory::Register();
}
