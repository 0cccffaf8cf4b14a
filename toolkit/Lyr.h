// Lyr: physics layers as numbers, masks and names. Names come from the project's layer table
// in the physics settings (content/settings/physics.json): the running physics world's when
// there is one, else the file read once.
#pragma once

#include <string>
#include <string_view>

struct Lyr {
    static int LayerLm(int layer);                // 1 << (layer mod 32)
    static std::string LayerName(int layer);      // "" when the layer has no name
    static int NameLayer(std::string_view name);  // -1 when no layer has that name
    static int NameLm(std::string_view name);     // 0 for an unknown name
    // Back from a mask: the lowest set bit's layer (-1 for an empty mask) and its name.
    static int LmLayer(int layerMask);
    static std::string LmName(int layerMask);
};
