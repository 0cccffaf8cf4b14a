#include "game/leftovers/LeftoversTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/leftovers/BotSpawner.h"
#include "game/leftovers/EnvSpawner.h"
#include "game/presentation/Character.h"

void RegisterLeftoversTypes() {
    engine::TypeRegistry::Register<BotSpawner>("BotSpawner").Field("characters", &BotSpawner::characters);
    engine::TypeRegistry::Register<EnvSpawner>("EnvSpawner");
}
