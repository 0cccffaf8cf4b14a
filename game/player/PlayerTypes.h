// Registers the player's components with the field registry.
#pragma once

void RegisterPlayerTypes();
