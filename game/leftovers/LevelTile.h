// One tile of a level map read from a picture: its place in the map and which of its five
// pieces a builder lays, the body and the corners LF, RF, RB, LB.
#pragma once

#include <array>

#include "toolkit/Types.h"

struct LevelTile {
    Vector2Int pos;                 // x from the left, y from the top row down
    std::array<bool, 5> actives{};  // body, LF, RF, RB, LB

    LevelTile() = default;
    LevelTile(Vector2Int pos_, bool isBody, bool isLF, bool isRF, bool isRB, bool isLB)
        : pos(pos_), actives{isBody, isLF, isRF, isRB, isLB} {}
    LevelTile(Vector2Int pos_, const std::array<bool, 5>& actives_)
        : pos(pos_), actives(actives_) {}

    bool isBody() const { return actives[0]; }
    bool corner(int c) const { return actives[size_t(1 + c)]; }  // c = 0 LF, 1 RF, 2 RB, 3 LB
};
