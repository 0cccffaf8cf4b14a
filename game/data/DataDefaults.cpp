#include "game/data/DataDefaults.h"

#include <string>

const std::map<Data, DataValue>& DataDefaults() {
    static const std::map<Data, DataValue> table = {
        {Data::IsWin, true},
        {Data::Score, 0.0f},
        {Data::Best, 0.0f},
        {Data::Level, 1},
        {Data::Diamond, 0},
        {Data::Coin, 90},
        {Data::PlayerName, std::string("Player")},
        {Data::IsVibration, true},
        {Data::PlayerSkinIdx, 0},
        {Data::LevelIdx, -1},
        {Data::MachineLevel, 1},
        {Data::MachineSpeed, 0},
        {Data::GameProgress, 0},
        {Data::MachineCap, 0},
        {Data::PlayerCap, 0},
        {Data::PlayerSpeedLvl, 1},
        {Data::FloorIdx, 1},
        {Data::AssetType, 0},
        {Data::AxeLevel, 0},
    };
    return table;
}
