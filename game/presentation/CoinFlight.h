// Coins flying into the HUD's coin counter on every sale: a copy of the coin template leaves
// the place of the sale on screen and glides into `target` (the counter's coin icon), where it
// disappears. Purchases fly nothing. Its object is a full-screen rectangle on the HUD.
#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

class CoinFlight : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::GameObject> coin;       // the template, an inactive child of this object
    engine::Ref<engine::RectTransform> target;  // where the coins land
    float flightTime = 0.55f;                   // seconds from the sale to the counter
    int maxInFlight = 12;                       // a long sale sends a stream, not a flood

    void Awake() override;  // subscribes to the coin changes

    void Launch(Vector3 worldPosition);  // one coin from where the sale happened

private:
    engine::Routine FlyCor(engine::Ref<engine::RectTransform> flying, Vector2 from);

    int inFlight = 0;
};
