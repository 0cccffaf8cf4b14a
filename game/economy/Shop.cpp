#include "game/economy/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/base/Player.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/economy/CanvasZone.h"
#include "toolkit/M.h"

void Shop::Awake() { Player::shop = this; }

void Shop::Start() {
    if (!ShopUI) {
        engine::Log::Warning("Shop on '" + gameObject()->name() +
                             "': field 'ShopUI' is not set, so no panel opens");
        return;
    }
    if (CanvasZone* zone = ShopUI->gameObject()->GetComponent<CanvasZone>()) {
        engine::Ref<Shop> self(this);  // the buttons may be pressed after the shop is gone
        auto bind = [self](engine::Button* b, void (*buy)(Shop&)) {
            if (b)
                b->onClick.AddListener([self, buy] {
                    if (Shop* s = self.get()) buy(*s);
                });
        };
        bind(zone->AxeButton, [](Shop& s) { s.PlayerRangeUpgrade(); });
        bind(zone->SpeedButton, [](Shop& s) { s.PlayerSpeedUpgrade(); });
        bind(zone->CapButton, [](Shop& s) { s.PlayerCapUpgrade(); });
    }
    // The panel stands active in content so that it hears the level's data when the island
    // is made; until the character walks in it is closed.
    if (isCorRunning) return;  // already popping up for a character that started inside
    ShopUI->gameObject()->SetActive(false);
    ShopUI->setLocalScale(Vector3::one() * kOpenScale);
}

void Shop::OpenShop() {
    if (isCorRunning || !ShopUI) return;
    StartRoutine(OpenCor());
}

void Shop::CloseShop() {
    if (isCorRunning || !ShopUI) return;
    StartRoutine(CloseCor());
}

engine::Routine Shop::OpenCor() {
    isCorRunning = true;
    const float duration = kOpenTime;
    ShopUI->gameObject()->SetActive(true);
    float t = 0;
    // Not snapped at the end: the panel keeps the last frame's scale, just under full size.
    while (t < duration) {
        ShopUI->setLocalScale(Vector3::Lerp(Vector3::zero(), Vector3::one() * kOpenScale,
                                            M::Clamp01(curve.Evaluate(t / duration))));
        co_await engine::NextFrame{};
        t += DT();
    }
    isCorRunning = false;
}

engine::Routine Shop::CloseCor() {
    isCorRunning = true;
    const float duration = kCloseTime;
    float t = 0;
    while (t < duration) {
        ShopUI->setLocalScale(Vector3::Lerp(Vector3::one() * kOpenScale, Vector3::zero(),
                                            M::Clamp01(curve.Evaluate(t / duration))));
        co_await engine::NextFrame{};
        t += DT();
    }
    isCorRunning = false;
    ShopUI->gameObject()->SetActive(false);
    ShopUI->setLocalScale(Vector3::one() * kOpenScale);
}

void Shop::PlayerRangeUpgrade() { Upgrade(Data::AxeLevel, A::GS()->PLAYER_AxePrice); }
void Shop::PlayerSpeedUpgrade() { Upgrade(Data::PlayerSpeedLvl, A::GS()->PLAYER_SpeedPrice); }
void Shop::PlayerCapUpgrade() { Upgrade(Data::PlayerCap, A::GS()->PLAYER_CapacityPrice); }

// Coins first (the panel refreshes with the old level), then the level, then the stats
// recomputation that refreshes the panel again with the new level and price. The coins paid
// and the level bought reach the save in one commit.
void Shop::Upgrade(Data key, int price) {
    if (I(Data::Coin) < price) return;
    EventManager* hub = Singleton<EventManager>::Instance();
    Player* player = engine::FindObjectOfType<Player>();
    const Vector3 at = (player ? player->transform() : transform())->position() +
                       Vector3(0, kFloatTextHeight, -kFloatTextInFront);
    DataGroup purchase;
    hub->OnPlayerBuySell.Invoke(-price, at);
    ExtensionData::Set(key, I(key) + 1);
    hub->OnPlayerUpgrade.Invoke();
}

void Shop::Register() {
    engine::TypeRegistry::Register<Shop>("Shop")
        .Field("ShopUI", &Shop::ShopUI)
        .Field("curve", &Shop::curve);
}
