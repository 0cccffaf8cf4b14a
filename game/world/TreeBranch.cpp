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
// A fallen branch's own place is its end at the trunk, on the ground and inside the trunk's
// collider: wood made right there starts half in the ground and is pushed through it. It
// appears this far above and drops the rest of the way.
constexpr float kWoodLift = 0.5f;
}  // namespace

void TreeBranch::Start() { dropItem = engine::Assets::Load<Item>(kWoodPath); }

void TreeBranch::Drop() {
    tf()->SetParent(nullptr, true);
    // Set before the body is added, so the body starts out with a convex shape.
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
    if (Item* wood = dropItem.get())
        engine::Instantiate(*wood, pos + Vector3::up() * kWoodLift, engine::Quaternion::identity());
    touchedGround = false;
    if (engine::GameObject* poof = engine::Assets::Load<engine::GameObject>(kPoofPath))
        if (engine::GameObject* copy =
                engine::Instantiate(*poof, pos, engine::Quaternion::identity()))
            engine::Destroy(copy, kPoofSeconds);
    engine::Destroy(go());
}

void TreeBranch::Register() { engine::TypeRegistry::Register<TreeBranch>("TreeBranch"); }
