#include "game/enums/Data.h"

namespace {

constexpr std::array<std::string_view, kDataCount> kNames = {
    "IsWin",        "Score",        "Best",         "Level",        "Diamond",
    "Coin",         "PlayerName",   "IsVibration",  "PlayerSkinIdx", "LevelIdx",
    "MachineLevel", "MachineSpeed", "GameProgress", "MachineCap",   "PlayerCap",
    "PlayerSpeedLvl", "FloorIdx",   "AssetType",    "AxeLevel",
};

}  // namespace

std::string_view DataName(Data key) {
    int i = int(key);
    return i >= 0 && i < kDataCount ? kNames[size_t(i)] : std::string_view{};
}

const std::array<Data, kDataCount>& AllData() {
    static const std::array<Data, kDataCount> all = [] {
        std::array<Data, kDataCount> a{};
        for (int i = 0; i < kDataCount; ++i) a[size_t(i)] = Data(i);
        return a;
    }();
    return all;
}
