#include "game/presentation/CoinFlight.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/base/EventManager.h"
#include "game/base/Singleton.h"
#include "toolkit/M.h"

void CoinFlight::Awake() {
    Singleton<EventManager>::Instance()->OnPlayerBuySell.AddListener(
        this, [this](int amount, Vector3 where) {
            if (amount > 0) Launch(where);
        });
}

void CoinFlight::Launch(Vector3 worldPosition) {
    engine::Camera* cam = engine::Camera::main();
    auto* area = GetComponent<engine::RectTransform>();
    if (!coin || !target || !cam || !area || inFlight >= maxInFlight) return;
    const Vector3 screen = cam->WorldToScreenPoint(worldPosition);
    Vector2 from;
    if (screen.z <= 0 || !area->ScreenPointToLocal({screen.x, screen.y}, from))
        return;  // behind the camera
    engine::GameObject* copy = engine::Instantiate(*coin, tf());
    auto* flying = copy ? copy->GetComponent<engine::RectTransform>() : nullptr;
    if (!flying) return;
    copy->SetActive(true);
    flying->anchoredPosition = from;
    StartRoutine(FlyCor(engine::Ref<engine::RectTransform>(flying), from));
}

engine::Routine CoinFlight::FlyCor(engine::Ref<engine::RectTransform> flying, Vector2 from) {
    ++inFlight;
    auto* area = GetComponent<engine::RectTransform>();
    for (float t = 0; t < flightTime && flying && target; t += DT()) {
        Vector2 to = from;
        area->ScreenPointToLocal(target->screenRect().center(), to);  // the HUD may move under it
        const float u = M::Clamp01(t / flightTime);
        const float eased = u * u * (3 - 2 * u);
        // A little arc upwards, so a coin reads as tossed rather than slid.
        const Vector2 lift{0, 120 * 4 * u * (1 - u)};
        flying->anchoredPosition = from + (to - from) * eased + lift;
        co_await engine::NextFrame{};
    }
    --inFlight;
    if (flying) engine::Destroy(flying->gameObject());
}

void CoinFlight::Register() {
    engine::TypeRegistry::Register<CoinFlight>("CoinFlight")
        .Field("coin", &CoinFlight::coin)
        .Field("target", &CoinFlight::target)
        .Field("flightTime", &CoinFlight::flightTime)
        .Field("maxInFlight", &CoinFlight::maxInFlight);
}
