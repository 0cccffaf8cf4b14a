#include "game/ship/ShipToWater.h"

#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/EventManager.h"
#include "game/ship/Ship.h"
#include "toolkit/M.h"

void ShipToWater::Start() {
    EventManager* hub = Singleton<EventManager>::Instance();
    launchHandle_ =
        hub->OnBuildFinished.AddListener(this, [this](Ship* ship) { MoveShipToWater(ship); });
    hub->OnShipEnterWater.AddListener(this, [this] { enteredWater_ = true; });
}

void ShipToWater::MoveShipToWater(Ship* ship) {
    Singleton<EventManager>::Instance()->OnBuildFinished.RemoveListener(launchHandle_);
    if (!ship || !shipHolder) return;
    if (engine::Rigidbody* body = ship->GetComponent<engine::Rigidbody>())
        body->setIsKinematic(false);
    StartRoutine(Tip(ship));
}

void ShipToWater::RollShipToWater(Ship* ship) {
    Singleton<EventManager>::Instance()->OnBuildFinished.RemoveListener(launchHandle_);
    if (!ship || !shipHolder) return;
    StartRoutine(Roll(ship));
}

// A fresh turn of `angle` about the cradle's right axis at rest, so the cradle dips its front
// towards the water whichever way the site faces; its origin swings about the pivot.
void ShipToWater::PlaceCradle(float angle) {
    // The turn is applied to the resting rotation, not the current one, so rounding errors do not
    // build up over the frames.
    Quaternion rot = Quaternion::AngleAxis(angle, restRotation_ * Vector3::right()) * restRotation_;
    shipHolder->setRotation(rot);
    // The rotation must be set first, because forward() is read from it. At angle 0 this gives
    // back the resting position.
    shipHolder->setPosition(pivot_ - shipHolder->forward() * kPivotDistance);
}

engine::Routine ShipToWater::Tip(engine::Ref<Ship> ship) {
    // The resting pose must be stored before the first PlaceCradle(), which works from both
    // values.
    restRotation_ = shipHolder->rotation();
    pivot_ = shipHolder->position() + shipHolder->forward() * kPivotDistance;
    float angle = 0;
    // 20 degrees at 10 a second takes about two seconds.
    while (angle < kLiftAngle) {
        PlaceCradle(angle);
        co_await engine::NextFrame{};
        angle += kAngularSpeed * DT();
    }
    if (!ship) co_return;
    engine::Rigidbody* body = ship->GetComponent<engine::Rigidbody>();
    if (!body) co_return;
    // From here the ship goes its own way: were it left under the cradle, tipping the cradle
    // back would swing the floating ship with it.
    ship->transform()->SetParent(nullptr, true);
    float forceWeight = 0;
    // Rotation is frozen so that the ship slides down straight instead of tumbling on the slope;
    // it is freed again once in the water, where it has to rock.
    body->setConstraints(engine::RigidbodyConstraints::FreezeRotation);
    while (!enteredWater_) {
        if (!ship) co_return;
        // Replaces the whole velocity, including what gravity added since the last frame. The push
        // grows by 10 a second up to 5, so it is full after half a second.
        body->setVelocity(tf()->forward() * forceWeight);
        body->setAngularVelocity(Vector3::zero());
        forceWeight = M::Clamp(forceWeight + DT() * 10, 0.0f, 5.0f);
        co_await engine::NextFrame{};
    }
    if (ship) body->setConstraints(engine::RigidbodyConstraints::None);
    angle = kLiftAngle;
    while (angle > 0) {
        PlaceCradle(angle);
        co_await engine::NextFrame{};
        angle -= kAngularSpeed * DT();
    }
    // The ship was detached above, so even if it sat directly under the cradle its own collider is
    // not switched off here.
    for (engine::Transform* child : shipHolder->children())
        if (engine::Collider* c = child->GetComponent<engine::Collider>()) c->setEnabled(false);
}

engine::Routine ShipToWater::Roll(engine::Ref<Ship> ship) {
    engine::Rigidbody* body = ship->GetComponent<engine::Rigidbody>();
    if (!body || ship->transform()->childCount() == 0 || shipHolder->childCount() == 0) co_return;
    body->setIsKinematic(false);
    // Taken once before anything moves. As the cradle then slides at 5 units a second, subtracting
    // this constant makes the ship's target advance by the same amount.
    Vector3 offset = shipHolder->position() - ship->transform()->GetChild(0)->position();
    while (!enteredWater_) {
        if (!ship) co_return;
        shipHolder->Translate(Vector3::right() * DT() * 5, true);
        body->MovePosition(shipHolder->GetChild(0)->position() - offset);
        co_await engine::NextFrame{};
    }
}

void ShipToWater::Register() {
    engine::TypeRegistry::Register<ShipToWater>("ShipToWater")
        .Field("shipHolder", &ShipToWater::shipHolder);
}
