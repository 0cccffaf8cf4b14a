#include "game/leftovers/PlayerCollectCubesController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "toolkit/M.h"
#include "toolkit/V3.h"

using engine::RigidbodyConstraints;

void PlayerCollectCubesController::Start() {
    engine::Rigidbody* body = rb();
    if (!body) {
        engine::Log::Error("PlayerCollectCubesController on '" + go()->name() +
                           "' needs a Rigidbody beside it");
        setEnabled(false);
        return;
    }
    body->setUseGravity(false);
    body->setConstraints(RigidbodyConstraints::FreezePositionY |
                         RigidbodyConstraints::FreezeRotation);
}

void PlayerCollectCubesController::Update() {
    engine::Rigidbody* body = rb();
    if (IsPlaying() || isPlaying) {
        if (IsDown()) {
            mp = MP();
            staPos = body->position();
        }
        if (IsClick()) {
            const Vector3 pointer = MP();
            pos = staPos + Vector3{(pointer.x - mp.x) * posScl, 0, (pointer.y - mp.y) * posScl};
        }
        dis = V3::Dis(tf()->position(), pos);
        if (dis < kArriveDistance) {
            tf()->setPosition(pos);
        } else {
            tf()->LookAt(pos);
            body->setVelocity(tf()->forward() * (M::Clamp01(dis / disTh) * speed));
            return;
        }
    }
    body->setVelocity(Vector3::zero());
}

void PlayerCollectCubesController::Register() {
    engine::TypeRegistry::Register<PlayerCollectCubesController>("PlayerCollectCubesController")
        .Field("speed", &PlayerCollectCubesController::speed)
        .Field("posScl", &PlayerCollectCubesController::posScl)
        .Field("disTh", &PlayerCollectCubesController::disTh)
        .Field("isPlaying", &PlayerCollectCubesController::isPlaying)
        .Field("dis", &PlayerCollectCubesController::dis)
        .Field("staPos", &PlayerCollectCubesController::staPos)
        .Field("pos", &PlayerCollectCubesController::pos);
}
