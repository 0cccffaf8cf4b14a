#include "game/player/PlayerCutTrees.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics.h"
#include "game/enums/Layers.h"
#include "game/player/Axe.h"

namespace {
constexpr int kAttackLayer = 1;
}  // namespace

void PlayerCutTrees::Start() {
    AttackSpeed = 1;
    animator = GetComponentInChildren<engine::Animator>();
    if (animator) animator->SetFloat("AttackSpeed", AttackSpeed);
    currentAxe = GetComponentInChildren<Axe>();
}

bool PlayerCutTrees::TargetInReach() const {
    const Vector3 centre = tf()->position() + tf()->forward() * cutRange * 0.5f;
    return !engine::Physics::OverlapSphere(centre, cutRange, Layers::DestructibleMask).empty();
}

void PlayerCutTrees::Update() {
    if (isRefreshed && TargetInReach()) SwingAxe();
}

void PlayerCutTrees::SwingAxe() { StartRoutine(Swing()); }

engine::Routine PlayerCutTrees::Swing() {
    isRefreshed = false;
    auto state = [this]() -> std::string {
        return animator ? animator->GetCurrentStateName(kAttackLayer) : "";
    };
    if (animator) animator->SetTrigger("Attack");
    const bool following = state() == "AttackStart";
    while (state() == "AttackStart") co_await engine::NextFrame{};
    // This swing's trigger was set while the chop was already starting (the frame after the
    // one that began it): left set, it would replay the chop after this one, target or not.
    if (following && animator) animator->ResetTrigger("Attack");
    if (currentAxe) currentAxe->AttackStart();
    while (state() == "Attacking") co_await engine::NextFrame{};
    if (currentAxe) currentAxe->AttackEnd();
    while (state() == "AttackEnd") co_await engine::NextFrame{};
    isRefreshed = true;
}

void PlayerCutTrees::Register() {
    engine::TypeRegistry::Register<PlayerCutTrees>("PlayerCutTrees")
        .Field("cutRange", &PlayerCutTrees::cutRange);
}
