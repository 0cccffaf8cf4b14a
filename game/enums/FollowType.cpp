#include "game/enums/FollowType.h"

#include "engine/core/TypeRegistry.h"

void RegisterFollowType() {
    engine::TypeRegistry::RegisterEnum<FollowType>(
        "FollowType", {{"None", FollowType::None},
                       {"Hud", FollowType::Hud},
                       {"HudPointer", FollowType::HudPointer},
                       {"HudPointerOff", FollowType::HudPointerOff},
                       {"Follow", FollowType::Follow},
                       {"FollowPointer", FollowType::FollowPointer},
                       {"FollowPointerOff", FollowType::FollowPointerOff}});
}
