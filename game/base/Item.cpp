#include "game/base/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "game/base/A.h"
#include "game/base/GameSettings.h"
#include "game/enums/Tags.h"

void Item::Awake() { rb_ = go()->GetComponent<engine::Rigidbody>(); }

void Item::Start() { price = A::GS()->ItemSellPrice; }

void Item::Update() {
    if (!touchedGround && rb_)
        rb_->AddForce(Vector3::down() * kExtraFall, engine::ForceMode::Force);
}

void Item::OnCollisionEnter(const engine::Collision& collision) {
    if (engine::GameObject* other = collision.gameObject();
        other && other->CompareTag(Tags::Ground))
        touchedGround = true;
}

void Item::Deactivate() {
    if (rb_) rb_->setIsKinematic(true);
    if (auto* c = go()->GetComponent<engine::Collider>()) c->setEnabled(false);
}

void Item::Register() {
    engine::TypeRegistry::RegisterEnum<ItemType>("ItemType", {{"Wood", ItemType::Wood},
                                                              {"Rock", ItemType::Rock},
                                                              {"Metal", ItemType::Metal},
                                                              {"Gold", ItemType::Gold}});
    engine::TypeRegistry::Register<Item>("Item")
        .Field("type", &Item::type)
        .Field("price", &Item::price);
}
