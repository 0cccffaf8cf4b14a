// The interface's palette, a data asset: the colours and fonts that elements pick by index,
// so the whole interface is re-skinned by editing one file (UI/Palette).
#pragma once

#include <string>
#include <vector>

#include "toolkit/Types.h"

struct FlexibleUIData {
    static void Register();  // its fields and the asset type, for content

    std::vector<Color> colors;
    std::vector<std::string> fonts;  // face names, as Text's font
    bool isUpdate = true;            // false: no element applies the palette
};
