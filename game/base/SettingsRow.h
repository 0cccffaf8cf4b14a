// How the developer panel shows a value in a row's widget and reads it back. The widget is
// chosen by the name of the row's object: "InputField", "Toggle", "Slider", "Dropdown",
// "Vector" (one text field per component, the object's children in component order) or
// "ColorPicker".
#pragma once

#include <string>
#include <string_view>

#include "game/data/ExtensionData.h"

namespace engine {
class GameObject;
}

enum class SettingsRowKind { None, InputField, Toggle, Slider, Dropdown, Vector, ColorPicker };

struct SettingsRow {
    static SettingsRowKind KindOf(const engine::GameObject* row);  // None for a missing row too

    // Puts the value into the widget; a value the widget cannot show leaves it as it is.
    static void Show(engine::GameObject* row, const DataValue& value);
    // The widget's value for a variable holding `current`: text parsed by the variable's type
    // (0 when it does not parse), a toggle's, slider's or drop-down's own value, a vector's
    // components, the picked colour. `current` itself when the widget does not fit the type.
    static DataValue Read(engine::GameObject* row, const DataValue& current);

    // A number as the text field shows it: integers plainly, floats in the shortest text that
    // reads back as the same float ("0.1", "2", "1e+20").
    static std::string NumberText(int i);
    static std::string NumberText(float f);
    // Whole-text parses; surrounding spaces and a leading '+' are allowed. 0 on failure.
    static int ParseInt(std::string_view text);
    static float ParseFloat(std::string_view text);
};
