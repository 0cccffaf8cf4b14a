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
                                 Layers::GroundMask))
        tf()->setPosition(hit.point + Vector3::up() * kHeightAboveGround);
    // Per frame on purpose: the rollers spin with the frame rate, not the clock.
    if (startedRolling_) tf()->Rotate({0, -rollSpeed, 0});
}

void Dunz::Register() {
    engine::TypeRegistry::Register<Dunz>("Dunz").Field("rollSpeed", &Dunz::rollSpeed);
}
