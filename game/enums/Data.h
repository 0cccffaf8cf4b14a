// The persistent keys. Each is stored under its own name, spelled exactly as here ("Coin");
// the type and default of each live in DataDefaults() (game/data).
#pragma once

#include <array>
#include <string_view>

enum class Data : int {
    IsWin = 0,
    Score = 1,
    Best = 2,
    Level = 3,
    Diamond = 4,
    Coin = 5,
    PlayerName = 6,
    IsVibration = 7,
    PlayerSkinIdx = 8,
    LevelIdx = 9,
    MachineLevel = 10,
    MachineSpeed = 11,
    GameProgress = 12,
    MachineCap = 13,
    PlayerCap = 14,
    PlayerSpeedLvl = 15,
    FloorIdx = 16,
    AssetType = 17,
    AxeLevel = 18,
};

inline constexpr int kDataCount = 19;

// Gives the field registry the same names (content and the developer panel name keys so).
void RegisterData();
// The store key of a Data value; empty for a value outside the enumeration.
std::string_view DataName(Data key);
// Every key, in declaration order.
const std::array<Data, kDataCount>& AllData();
