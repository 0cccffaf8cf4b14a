// A road laid out as a chain of unit segments on an integer grid: the turn code each segment
// carries (where the next one goes, in this segment's own frame) and the segment record.
// The operations that build roads are A's (game/base/A.h).
#pragma once

#include <cstdint>

#include "toolkit/Types.h"

// Left, straight on or right; one step down, level or one step up.
enum class RoadDir : std::int32_t {
    LD = 0,
    FD = 1,
    RD = 2,
    L = 3,
    F = 4,
    R = 5,
    LU = 6,
    FU = 7,
    RU = 8
};

// The grid step a code stands for in the frame of the segment that carries it: x to the
// right, y up, z forward.
Vector3Int RoadDirOffset(RoadDir dir);
inline bool RoadIsDescending(RoadDir d) { return int(d) <= int(RoadDir::RD); }
inline bool RoadIsLevel(RoadDir d) {
    return int(d) >= int(RoadDir::L) && int(d) <= int(RoadDir::R);
}
inline bool RoadIsAscending(RoadDir d) { return int(d) >= int(RoadDir::LU); }

struct RoadData {
    RoadDir dir = RoadDir::F;  // where the next segment lies
    Vector3Int pos;            // grid cell
    Quaternion rot;            // facing along the step that led here

    static void Register();  // the record and RoadDir, for content and the enumeration listings
};
