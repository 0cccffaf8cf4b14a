// Registers the toolkit's components, records (procedural shapes, Tf) and enumerations.
#pragma once

void RegisterToolkitTypes();
