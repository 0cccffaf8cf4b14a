// Registers the game core's components, records and enumerations with the field registry.
#pragma once

void RegisterGameCoreTypes();
