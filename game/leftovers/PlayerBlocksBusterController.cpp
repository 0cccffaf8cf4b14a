#include "game/leftovers/PlayerBlocksBusterController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

using engine::RigidbodyConstraints;

void PlayerBlocksBusterController::Start() {
    engine::Rigidbody* body = rb();
    if (!body) {
        engine::Log::Error("PlayerBlocksBusterController on '" + go()->name() +
                           "' needs a Rigidbody beside it");
        setEnabled(false);
        return;
    }
    body->setUseGravity(false);
    body->setConstraints(RigidbodyConstraints::FreezePositionY |
                         RigidbodyConstraints::FreezeRotation);
}

void PlayerBlocksBusterController::Update() {
    engine::Rigidbody* body = rb();
    if (IsPlaying() || isPlaying) {
        if (IsDown()) mp = MP();
        if (IsClick()) {
            const Vector3 pointer = MP();
            // A frame without a physics step has not moved the body yet: build on the move
            // still pending, or that frame's share of the drag would be lost.
            const bool pending = movedAtStep_ == double(engine::Time::fixedTime());
            const Vector3 from = pending ? pos : body->position();
            pos = from + Vector3{(pointer.x - mp.x) * posScl, 0, (pointer.y - mp.y) * posScl};
            body->MovePosition(pos);
            movedAtStep_ = double(engine::Time::fixedTime());
            mp = pointer;
        }
        if (!IsUp()) return;
    }
    body->setVelocity(Vector3::zero());
}

void PlayerBlocksBusterController::Register() {
    engine::TypeRegistry::Register<PlayerBlocksBusterController>("PlayerBlocksBusterController")
        .Field("speed", &PlayerBlocksBusterController::speed)
        .Field("posScl", &PlayerBlocksBusterController::posScl)
        .Field("isPlaying", &PlayerBlocksBusterController::isPlaying)
        .Field("dis", &PlayerBlocksBusterController::dis)
        .Field("pos", &PlayerBlocksBusterController::pos);
}
