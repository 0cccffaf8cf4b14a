/*
 * Registers the component by type name alone, with no fields to set.
 */
#include "game/leftovers/EnvSpawner.h"

#include "engine/core/TypeRegistry.h"

void EnvSpawner::Register() { engine::TypeRegistry::Register<EnvSpawner>("EnvSpawner"); }
