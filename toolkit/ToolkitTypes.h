// Registers the toolkit's components and records (procedural shapes, Tf) for content.
#pragma once

void RegisterToolkitTypes();
