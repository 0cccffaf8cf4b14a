// What the autoplay bot walks to next, chosen from what a player sees: the stack on the back
// and its capacity, the coins, the cheapest upgrade, the trees, ores and loose items, the zones.
#pragma once

#include <climits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace bot {

enum class GoalKind { None, Cut, Collect, Sell, Shop, Build };
const char* GoalName(GoalKind k);  // "tree or ore", "item", "sell zone", ...

struct Target {
    int id = 0;  // stable while the object lives (skipped targets are remembered by it)
    engine::Vector3 position;
    float radius = 0;  // its horizontal extent (trees and ores are reached at their edge)
};

struct View {
    engine::Vector3 player;
    int stack = 0, capacity = 0, gold = 0, buildable = 0;
    int coins = 0;
    int cheapestUpgrade = INT_MAX;  // INT_MAX: nothing on offer
    bool shopTriedAtTheseCoins = false;  // the shop has been visited and sold nothing at these coins
    std::vector<Target> destructibles, looseItems;
    std::optional<engine::Vector3> sell, shop, build;
};

struct Goal {
    GoalKind kind = GoalKind::None;
    engine::Vector3 position;
    int id = 0;
};

// Loose items this close are gathered before walking to the next tree.
inline constexpr float kCollectRadius = 7;

// With room on the stack: the nearest grounded item close by, else the nearest tree or ore that
// is not skipped. A full stack, or nothing left to cut: gold to the sell zone, then the shop when
// an upgrade is affordable, then the rest to the build zone. None when there is nothing to do.
Goal ChooseGoal(const View& v, const std::set<int>& skipped);

}  // namespace bot
