// Registers the core's own types with the field registry. Each module has such a function,
// a list of calls to each type's own Register() (see TypeRegistry.h for adding a type); the
// app calls them all once at start-up (content loading calls this one itself).
#pragma once

namespace engine {

void RegisterCoreTypes();

}  // namespace engine
