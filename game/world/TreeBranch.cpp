#include "game/world/TreeBranch.h"

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/Item.h"
#include "game/enums/Tags.h"

namespace {
constexpr const char* kWoodPath = "Wood";
constexpr const char* kPoofPath = "FX/Poof";
constexpr float kPoofSeconds = 1;
}  // namespace

void TreeBranch::Start() { dropItem = engine::Assets::Load<Item>(kWoodPath); }

void TreeBranch::Drop() {
    tf()->SetParent(nullptr, true);
    if (auto* mc = GetComponent<engine::MeshCollider>()) mc->setConvex(true);
    go()->AddComponent<engine::Rigidbody>()->setUseGravity(true);
}

void TreeBranch::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject() && collision.gameObject()->CompareTag(Tags::Ground))
        touchedGround = true;
}

void TreeBranch::Update() {
    if (!touchedGround) return;
    const Vector3 pos = tf()->position();
    if (Item* wood = dropItem.get()) engine::Instantiate(*wood, pos, engine::Quaternion::identity());
    touchedGround = false;
    if (engine::GameObject* poof = engine::Assets::Load<engine::GameObject>(kPoofPath))
        if (engine::GameObject* copy = engine::Instantiate(*poof, pos, engine::Quaternion::identity()))
            engine::Destroy(copy, kPoofSeconds);
    engine::Destroy(go());
}

void TreeBranch::Register() {
    engine::TypeRegistry::Register<TreeBranch>("TreeBranch");
}
