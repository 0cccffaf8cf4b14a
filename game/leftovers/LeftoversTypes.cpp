/*
 * Gathers the leftover components' registrations behind one call, sparing callers their headers.
 */
#include "game/leftovers/LeftoversTypes.h"

#include "game/leftovers/BotSpawner.h"
#include "game/leftovers/EnvSpawner.h"

void RegisterLeftoversTypes() {
    BotSpawner::Register();
    EnvSpawner::Register();
}
