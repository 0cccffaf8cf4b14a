// What the autoplay bot walks to next, chosen from what a player sees: the stack on the back
// and its capacity, the coins, the cheapest upgrade, the trees, ores and loose items, the zones.
#pragma once

#include <climits>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

namespace bot {

enum class GoalKind { None, Cut, Collect, Sell, Shop, Build };
const char* GoalName(GoalKind k);  // "tree or ore", "item", "sell zone", ...

using TargetId = std::uint64_t;  // the object's instance id; 0 for a zone

struct Target {
    TargetId id = 0;  // stable while the object lives (skipped targets are remembered by it)
    engine::Vector3 position;
    float radius = 0;  // its horizontal extent (trees and ores are reached at their edge)
};

struct View {
    engine::Vector3 player;
    int stack = 0, capacity = 0, gold = 0, buildable = 0;
    int coins = 0;
    int cheapestUpgrade = INT_MAX;  // INT_MAX: nothing on offer
    bool shopTriedAtTheseCoins =
        false;  // the shop has been visited and sold nothing at these coins
    std::vector<Target> destructibles, looseItems;
    std::optional<engine::Vector3> sell, shop, build;
};

struct Goal {
    GoalKind kind = GoalKind::None;
    engine::Vector3 position;
    TargetId id = 0;
};

// Loose items this close are gathered before walking to the next tree.
inline constexpr float kCollectRadius = 7;

// How the bot plays, in one place: distances in world units, times in game seconds.
struct Tuning {
    // When a goal counts as reached.
    float cutReach = 0.9f;      // from a tree's or ore's edge: the swing test reaches it
    float collectReach = 0.8f;  // from an item: the pickup sphere takes it
    float zoneMargin = 0.5f;    // inside a zone's edge: its trigger surely holds the character

    // Obstacles on the way.
    float lookAhead = 1.5f;      // how far ahead a heading is checked
    float goalClearance = 0.3f;  // the check stops this short of the goal's edge
    float minLook = 0.05f;       // closer than this to the goal nothing can be in the way
    float rayHeight = 0.5f;      // above the character's feet
    float headingStep = 20;      // degrees between the headings tried round an obstacle

    // Giving a target up for a while.
    float stuckAtTargetSeconds = 20;  // standing at a tree or item that does not fall or get picked
    float skipStuckSeconds = 60;      // then it is left alone this long
    int detoursBeforeSkip = 3;        // sideways steps before a blocked target is skipped
    float skipBlockedSeconds = 30;    // and left alone this long
    float detourSeconds = 1.2f;       // one sideways step
    float stuckWindowSeconds = 3;     // walking counts as stuck when the distance to the goal has
    float stuckMinProgress = 0.3f;    // not shrunk by this much within the window

    // The finger and the screens.
    float fingerPixels = 60;       // inside the joystick's radius: the anchor stays put
    float settleSeconds = 0.2f;    // after a load, before the first tap
    float startTapSeconds = 0.5f;  // between taps that begin a play
    float shopTapSeconds = 0.4f;   // between taps on the shop's buttons
    float shopPanelSeconds = 3;    // waiting in the zone for the panel before coming back later
    float shopOpenScale = 0.009f;  // the panel's scale once it has popped up (0.01 when open)
    int scanFrames = 10;           // frames between walks of the whole scene for targets
};
inline constexpr Tuning kTuning{};

// With room on the stack: the nearest grounded item close by, else the nearest tree or ore that
// is not skipped. A full stack, or nothing left to cut: gold to the sell zone, then the shop when
// an upgrade is affordable, then the rest to the build zone. None when there is nothing to do.
Goal ChooseGoal(const View& v, const std::set<TargetId>& skipped);

}  // namespace bot
