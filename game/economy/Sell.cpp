#include "game/economy/Sell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/EventManager.h"
#include "game/base/Item.h"
#include "game/base/Player.h"
#include "toolkit/M.h"

void Sell::Awake() { Player::sell = this; }

void Sell::SellItem(Item* item) {
    if (!item) return;
    const Vector3 from = item->transform()->position();
    const int price = item->price;
    StartRoutine(Fly(engine::Ref<Item>(item)));
    // The coins come now; the flight is only for the eye.
    Singleton<EventManager>::Instance()->OnPlayerBuySell.Invoke(price, from);
}

engine::Routine Sell::Fly(engine::Ref<Item> item) {
    const float duration = kFlightTime;
    float t = 0;
    // Each frame closes a growing share of what is left, so the item speeds into the stand.
    while (t < duration) {
        if (!item) co_return;
        engine::Transform* tr = item->transform();
        tr->setPosition(Vector3::Lerp(tr->position(), Target(), M::Clamp01(t / duration)));
        co_await engine::NextFrame{};
        t += DT();
    }
    if (item) engine::Destroy(item->gameObject());
}

Vector3 Sell::Target() const {
    // A zone without a seller takes the items in at its own centre.
    const engine::Transform* seller = Seller ? Seller : transform();
    return seller->position() + Vector3(0, kAboveSeller, 0);
}

void Sell::Register() {
    engine::TypeRegistry::Register<Sell>("Sell").Field("Seller", &Sell::Seller);
}
