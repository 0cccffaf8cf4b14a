#include "game/ship/FloatState.h"

#include "engine/core/TypeRegistry.h"

void RegisterFloatState() {
    engine::TypeRegistry::RegisterEnum<FloatState>("FloatState",
                                                   {{"OnWater", FloatState::OnWater},
                                                    {"OnLand", FloatState::OnLand},
                                                    {"PlayerOnBoard", FloatState::PlayerOnBoard}});
}
