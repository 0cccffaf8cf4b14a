#include "game/leftovers/RoadData.h"

#include <array>

#include "engine/core/TypeRegistry.h"

Vector3Int RoadDirOffset(RoadDir dir) {
    static constexpr std::array<Vector3Int, 9> kOffsets{{
        {-1, -1, 0},
        {0, -1, 1},
        {1, -1, 0},  // LD FD RD
        {-1, 0, 0},
        {0, 0, 1},
        {1, 0, 0},  // L F R
        {-1, 1, 0},
        {0, 1, 1},
        {1, 1, 0},  // LU FU RU
    }};
    const int i = int(dir);
    return i >= 0 && i < int(kOffsets.size()) ? kOffsets[size_t(i)] : Vector3Int{0, 0, 1};
}

void RoadData::Register() {
    engine::TypeRegistry::RegisterEnum<RoadDir>("RoadDir", {{"LD", RoadDir::LD},
                                                            {"FD", RoadDir::FD},
                                                            {"RD", RoadDir::RD},
                                                            {"L", RoadDir::L},
                                                            {"F", RoadDir::F},
                                                            {"R", RoadDir::R},
                                                            {"LU", RoadDir::LU},
                                                            {"FU", RoadDir::FU},
                                                            {"RU", RoadDir::RU}});
    engine::TypeRegistry::Register<RoadData>("RoadData")
        .Field("dir", &RoadData::dir)
        .Field("pos", &RoadData::pos)
        .Field("rot", &RoadData::rot);
}
