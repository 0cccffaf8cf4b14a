// What the game reads for a persistent key whose entry is absent, in the store's own terms
// (a bool as the integer 1 or 0, vectors and colours as their text), so that a tool can tell
// a tester which value the game is using.
#pragma once

#include <optional>
#include <string_view>

#include "engine/store/Store.h"

// The default of the key stored under `name`; empty for a name the game does not read.
std::optional<engine::Store::Value> StoredDefault(std::string_view name);
