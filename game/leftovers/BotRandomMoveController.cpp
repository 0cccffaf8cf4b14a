#include "game/leftovers/BotRandomMoveController.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"

using engine::RigidbodyConstraints;

void BotRandomMoveController::Start() {
    type = false;
    rb = GetComponent<engine::Rigidbody>();
    if (rb) {
        rb->setUseGravity(false);
        rb->setConstraints(RigidbodyConstraints::FreezePositionY |
                           RigidbodyConstraints::FreezeRotation);
    }
    moving = true;
    engine::Transform* t = tf();
    engine::Transform* model = t->childCount() > 0 && t->GetChild(0)->childCount() > 0
                                   ? t->GetChild(0)->GetChild(0)
                                   : nullptr;
    anim = model ? model->gameObject()->GetComponent<engine::Animator>() : nullptr;
}

void BotRandomMoveController::Walk(bool on) {
    if (anim) anim->SetInteger("State", on ? 1 : 0);
    if (rb) rb->setVelocity(on ? tf()->forward() * kSpeed : Vector3::zero());
}

void BotRandomMoveController::Update() {
    if (IsPlaying()) {
        Walk(moving);
        return;
    }
    if (!type || !target) return;  // outside play the body keeps whatever velocity it had
    Vector3 to = target->position() - tf()->position();
    if (to != Vector3::zero()) tf()->setRotation(Quaternion::LookRotation(to));
    Walk(true);
    if (Vector3::Distance(tf()->position(), target->position()) <= kArrived) {
        Walk(false);
        type = false;
        Rotateto();
    }
}

void BotRandomMoveController::Rotateto() { StartRoutine(RotatetoCor()); }

engine::Routine BotRandomMoveController::RotatetoCor() {
    StartRoutine(DestroySelfAfter(kRemoveAfter));
    const Quaternion facing = Quaternion::LookRotation(Vector3(0, 0, -1));
    // Each step blends from where the last one left off, so the turn slows towards its end.
    const int steps = int(1 / kTurnStep + 0.5f);
    for (int k = 0; k < steps; ++k) {
        tf()->setRotation(Quaternion::Lerp(tf()->rotation(), facing, float(k) * kTurnStep));
        co_await engine::NextFrame{};
    }
    engine::Log::Message("destroyed");
}

engine::Routine BotRandomMoveController::DestroySelfAfter(float seconds) {
    co_await engine::Seconds{seconds};
    DestroySelf();
}

void BotRandomMoveController::DestroySelf() { engine::Runtime::Current().Destroy(this); }

void BotRandomMoveController::Register() {
    engine::TypeRegistry::Register<BotRandomMoveController>("BotRandomMoveController")
        .Field("moving", &BotRandomMoveController::moving)
        .Field("type", &BotRandomMoveController::type)
        .Field("target", &BotRandomMoveController::target)
        .Field("anim", &BotRandomMoveController::anim);
}
