#include "game/player/PlayerTypes.h"

#include "game/base/Item.h"
#include "game/base/Player.h"
#include "game/player/Axe.h"
#include "game/player/CarriedCount.h"
#include "game/player/GoalHint.h"
#include "game/player/Inventory.h"
#include "game/player/ItemPicker.h"
#include "game/player/JoystickView.h"
#include "game/player/PlayerCutTrees.h"
#include "game/player/PlayerHoleIoController.h"

void RegisterPlayerTypes() {
    Player::Register();
    Item::Register();
    Inventory::Register();
    Axe::Register();
    PlayerCutTrees::Register();
    ItemPicker::Register();
    PlayerHoleIoController::Register();
    JoystickView::Register();
    CarriedCount::Register();
    GoalHint::Register();
}
