#include "game/ship/Dunz.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/base/EventManager.h"
#include "game/enums/Layers.h"

void Dunz::Start() {
    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnShipEnterWater.AddListener(this, [this] {
        if (engine::Collider* c = GetComponent<engine::Collider>()) c->setEnabled(false);
    });
    hub->OnBuildFinished.AddListener(this, [this](Ship*) { startedRolling_ = true; });
}

void Dunz::Update() {
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(tf()->position(), Vector3::down(), hit, kRayLength,
                                 Layers::GroundMask)) {
        // The hit moves by a rounding step with the ray's start, so a roller put exactly on
        // it would flip between two heights for ever and keep a still screen redrawing.
        const Vector3 onGround = hit.point + Vector3::up() * kHeightAboveGround;
        if ((onGround - tf()->position()).sqrMagnitude() > kSettledDistance * kSettledDistance)
            tf()->setPosition(onGround);
    }
    // Per frame on purpose: the rollers spin with the frame rate, not the clock.
    if (startedRolling_) tf()->Rotate({0, -rollSpeed, 0});
}

void Dunz::Register() {
    engine::TypeRegistry::Register<Dunz>("Dunz").Field("rollSpeed", &Dunz::rollSpeed);
}
