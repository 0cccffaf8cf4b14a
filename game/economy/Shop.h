// The shop zone: opens and closes the upgrade panel that stands in the world, and carries out
// the purchases of axe, speed and capacity levels.
#pragma once

#include "game/core/MB.h"

namespace engine {
class Transform;
}

class Shop : public MB {
public:
    engine::Transform* ShopUI = nullptr;  // the panel: open at local scale 0.01, closed at 0 and inactive

    void Awake() override;  // stores itself in Player::shop
    void OpenShop();
    void CloseShop();

    static void Register();  // its fields, for content
};
