#include "game/player/Item.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

void Item::Deactivate() {
    if (auto* body = gameObject()->GetComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    if (auto* c = gameObject()->GetComponent<engine::Collider>()) c->setEnabled(false);
}

void Item::Register() {
    engine::TypeRegistry::RegisterEnum<ItemType>(
        "ItemType", {{"Wood", ItemType::Wood}, {"Rock", ItemType::Rock}, {"Metal", ItemType::Metal}, {"Gold", ItemType::Gold}});
    engine::TypeRegistry::Register<Item>("Item").Field("type", &Item::type).Field("price", &Item::price);
}
