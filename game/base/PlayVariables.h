// The game controller's play variables: process-wide statics that survive every reload and
// are refreshed from the store at each start. GameController inherits them, so the flow reads
// GameController::State; components below the flow read them here, without the controller.
#pragma once

#include <string>

#include "game/enums/GameState.h"

struct PlayVariables {
    static inline GameState State = GameState::Starting;
    static inline float Score = 0;
    static inline float GameTime = 0;
    static inline int Level = 1;
    static inline int Coin = 0;
    static inline int Diamond = 0;
    static inline int Kills = 0;
    static inline int Life = 1;
    static inline std::string PlayerName;
    static inline bool IsVibration = true;
    static inline int GamePorgress = 0;
    static inline int AxeLevel = 0;
    static inline int PlayerCap = 0;
    static inline int PlayerSpeedLvl = 0;
    static inline int PlayerSkinIdx = 0;
    static inline int AssetType = 0;
    static inline int FloorIdx = 0;
    static inline int MachineLevel = 0;
    static inline int MachineSpeed = 0;
    static inline int MachineCap = 0;
};
