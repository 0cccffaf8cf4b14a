#include "game/player/CarriedCount.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/base/GameSettings.h"
#include "game/base/Player.h"
#include "game/player/Inventory.h"

std::string CarriedCount::Format(int carried, int capacity) {
    if (capacity > 0 && carried >= capacity) return "FULL";
    return std::to_string(carried) + "/" + std::to_string(capacity);
}

void CarriedCount::LateUpdate() {
    ::Player* player = A::Player();
    auto* inventory = player ? player->GetComponent<Inventory>() : nullptr;
    const bool on = IsPlaying() && inventory;
    for (engine::Transform* child : tf()->children())
        if (child->gameObject()->activeSelf() != on) child->gameObject()->SetActive(on);
    if (!on) return;
    tf()->setPosition(player->transform()->position());
    const int carried = int(inventory->items.size());
    const int capacity = A::GS()->PLAYER_Capacity;
    const bool full = capacity > 0 && carried >= capacity;
    if (label) {
        label->text = Format(carried, capacity);
        label->color = full ? fullText : countText;
    }
    if (badge) badge->color = full ? fullBadge : countBadge;
}

void CarriedCount::Register() {
    engine::TypeRegistry::Register<CarriedCount>("CarriedCount")
        .Field("label", &CarriedCount::label)
        .Field("badge", &CarriedCount::badge)
        .Field("countText", &CarriedCount::countText)
        .Field("countBadge", &CarriedCount::countBadge)
        .Field("fullText", &CarriedCount::fullText)
        .Field("fullBadge", &CarriedCount::fullBadge);
}
