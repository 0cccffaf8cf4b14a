#include "game/leftovers/BotSpawner.h"

#include "engine/core/TypeRegistry.h"
#include "game/base/Character.h"

void BotSpawner::Register() {
    engine::TypeRegistry::Register<BotSpawner>("BotSpawner")
        .Field("n", &BotSpawner::n)
        .Field("characters", &BotSpawner::characters);
}
