// The game controller's play variables by name, as boxed values: the developer panel ties each
// of its rows to the variable named like the row's key (Data::Coin to GameController::Coin).
#pragma once

#include <optional>
#include <string_view>

#include "game/data/ExtensionData.h"

struct ControllerVariables {
    // The variable's value; empty when the controller has no variable of that name.
    static std::optional<DataValue> Get(std::string_view name);
    // Writes the value, converted between bool, int and float when the variable has another of
    // the three (a float is truncated toward zero); false when there is no such variable or
    // the value cannot be converted (the variable is then unchanged).
    static bool Set(std::string_view name, const DataValue& value);
};
