// How character names are shown above the characters (leaderboard name labels).
#pragma once

enum class FollowType : int {
    None = 0,
    Hud = 1,
    HudPointer = 2,
    HudPointerOff = 3,
    Follow = 4,
    FollowPointer = 5,
    FollowPointerOff = 6,
};

void RegisterFollowType();  // its value names, for content
