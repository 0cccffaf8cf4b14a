// Registers the ship's components with the field registry.
#pragma once

void RegisterShipTypes();
