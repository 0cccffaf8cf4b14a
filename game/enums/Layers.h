// The physics layers the game's rules rely on, and their masks. Content names the layers in
// content/settings/physics.json and gives objects their numbers; the numbers here must match
// that table (a test holds them together), so a renumbered layer is changed in both places.
#pragma once

namespace Layers {

constexpr int Mask(int layer) { return 1 << layer; }

inline constexpr int Piece = 8;          // released pieces of trees and ores
inline constexpr int Player = 9;         // the woodcutter: pieces and items do not push it
inline constexpr int Ground = 10;        // the island's ground: snapping, scattering, rollers
inline constexpr int Destructible = 11;  // what the swing test looks for
inline constexpr int Item = 12;          // items the pickup sphere gathers

inline constexpr int GroundMask = Mask(Ground);              // 1024
inline constexpr int DestructibleMask = Mask(Destructible);  // 2048
inline constexpr int ItemMask = Mask(Item);                  // 4096

// Each layer above under its name in the physics settings.
struct Named {
    const char* name;
    int layer;
};
inline constexpr Named kAll[] = {
    {"Piece", Piece}, {"Player", Player}, {"Ground", Ground}, {"Destructible", Destructible},
    {"Item", Item},
};

}  // namespace Layers
