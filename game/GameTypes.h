// Registers every game type with the field registry: one call per game folder. Called once
// at start-up (Boot), after the engine's own registrations.
#pragma once

void RegisterGameTypes();
