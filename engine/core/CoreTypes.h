// Registers the core's own types with the field registry. Each module has such a function;
// the app calls them all once at start-up (content loading calls this one itself).
#pragma once

namespace engine {

void RegisterCoreTypes();

}  // namespace engine
