// Registers the economy's components with the field registry.
#pragma once

void RegisterEconomyTypes();
