// The tags the game compares contacts and zones against, as exact strings.
#pragma once

namespace Tags {

inline constexpr const char* Build = "Build";    // the zone that feeds the ship
inline constexpr const char* Sell = "Sell";      // the zone that turns gold into coins
inline constexpr const char* Shop = "Shop";      // the zone that opens the upgrade panel
inline constexpr const char* Ground = "Ground";  // what falling items and branches land on
inline constexpr const char* Water = "Water";    // water volumes the ship floats in
inline constexpr const char* Destructible = "Destructible";  // colliders the axe damages

}  // namespace Tags
