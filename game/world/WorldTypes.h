// Registers the world's components with the field registry.
#pragma once

void RegisterWorldTypes();
