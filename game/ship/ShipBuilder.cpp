#include "game/ship/ShipBuilder.h"

#include "engine/anim/AnimationCurve.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/EventManager.h"
#include "game/base/Item.h"
#include "game/ship/Ship.h"
#include "toolkit/Rnd.h"

void ShipBuilder::BuildItem(Item* item, Ship* ship) {
    if (!item || !ship) return;
    // Comes before the flight starts, because Fly() reads the duration from its first frame.
    Delay();
    std::vector<engine::Ref<engine::Transform>> targets;
    std::vector<engine::Transform*> popped = ship->PopCurrentNPart(ship->ItemToPartRatio);
    if (!popped.empty()) {
        targets.assign(popped.begin(), popped.end());
    } else {
        // The ship is complete: the item still flies into it, onto parts already shown.
        std::vector<engine::Ref<engine::Transform>> alive;
        for (auto& p : BuiltParts)
            if (p) alive.push_back(p);
        if (!alive.empty()) targets = Rnd::List(alive, std::max(1, ship->ItemToPartRatio));
    }
    StartRoutine(Fly(item, ship, std::move(targets)));
    Singleton<EventManager>::Instance()->OnBuild.Invoke(ship->BuildPayload());
}

void ShipBuilder::Delay() {
    float now = engine::Time::timeSinceLevelLoad();
    if (now - lastCalltime > kRunGapSeconds)
        time = kBaseFlightSeconds;
    else
        time += kFlightStretch;
    lastCalltime = now;
}

engine::Routine ShipBuilder::Fly(engine::Ref<Item> item, engine::Ref<Ship> ship,
                                 std::vector<engine::Ref<engine::Transform>> targets) {
    static const engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    if (!item || !ship) co_return;
    engine::Transform* itf = item->transform();
    Vector3 p0 = itf->position();
    Vector3 p2 = ship->transform()->position();
    Vector3 p1 = (p0 + p2) * 0.5f + Vector3::up() * kArcHeight;
    auto place = [&](float timer) {
        float u = curve.Evaluate(timer / time);
        float v = 1 - u;
        itf->setPosition(p0 * (v * v) + p1 * (2 * v * u) + p2 * (u * u));
    };
    float timer = 0;
    while (timer < kRetargetShare * time) {
        place(timer);
        co_await engine::NextFrame{};
        if (!item) co_return;
        timer += DT();
    }
    // A delivery with nothing left to aim at ends in the ship's root.
    engine::Transform* target =
        !targets.empty() && targets.front() ? targets.front().get() : nullptr;
    if (target)
        p2 = target->position();
    else if (ship)
        p2 = ship->transform()->position();
    timer = kRetargetShare * time;
    while (timer < time) {
        place(timer);
        co_await engine::NextFrame{};
        if (!item) co_return;
        timer += DT();
    }
    item->gameObject()->SetActive(false);
    engine::Audio::Play(kKnockSound);
    for (auto& part : targets) {
        if (!part) continue;
        BuiltParts.push_back(part);
        part->gameObject()->SetActive(true);
    }
}

void ShipBuilder::Register() {
    engine::TypeRegistry::Register<ShipBuilder>("ShipBuilder").Field("time", &ShipBuilder::time);
}
