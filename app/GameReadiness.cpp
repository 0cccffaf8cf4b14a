#include "app/GameReadiness.h"

#include "engine/core/TypeRegistry.h"
#include "game/Boot.h"

std::vector<std::string> MissingPlayComponents() {
    Boot::RegisterTypes();
    // Steering, the swing, the pickup, the shop panel, the launch and the floating ship.
    std::vector<std::string> missing;
    for (const char* name : {"PlayerHoleIoController", "PlayerCutTrees", "ItemPicker", "CanvasZone",
                             "ShipToWater", "Floater"})
        if (!engine::TypeRegistry::Find(name)) missing.push_back(name);
    return missing;
}

std::string MissingPlayComponentsText() {
    std::vector<std::string> m = MissingPlayComponents();
    if (m.empty()) return "";
    std::string s = "the game cannot be played to the end yet: no component type ";
    for (size_t i = 0; i < m.size(); ++i) s += (i ? ", " : "") + m[i];
    return s + " is registered";
}
