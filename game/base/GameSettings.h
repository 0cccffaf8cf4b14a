// Tuning: turns the saved upgrade levels into the player's stats and the upgrade prices.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/base/SavedDataRow.h"
#include "game/base/Singleton.h"
#include "game/enums/GameState.h"

// The base values and growth rates are set on the component in the scene; gameplay reads
// the computed fields (A::GS()->PLAYER_Speed, ...). Recomputed at creation and after every
// upgrade bought, then OnStatsCalculated is raised.
class GameSettings : public Singleton<GameSettings> {
public:
    static void Register();  // its fields, for content

    // Computed stats and prices.
    float PLAYER_Speed = 0;
    float Player_AttackSpeed = 0;
    int PLAYER_SpeedPrice = 0;
    int PLAYER_Capacity = 0;
    int PLAYER_CapacityPrice = 0;
    float PLAYER_Range = 0;
    int PLAYER_AxePrice = 0;
    float Player_Damage = 0;
    float AxeSize = 0;
    int ItemSellPrice = 0;

    // The developer panel's state.
    std::vector<SavedDataRow> datas;
    engine::Ref<engine::GameObject> panelSettings;
    GameState tmpState = GameState::Starting;

    void Awake() override;
    void UpdateStats();

    // trunc(multiplier ^ level * initialPrice) in single precision; a price past the int
    // range is the largest int (never affordable), and one below it the smallest.
    static int Price(float multiplierPerLevel, int level, int initialPrice);

private:
    friend void RegisterGameCoreTypes();

    float PLAYER_InitialSpeed = 0.2f;
    float PLAYER_SpeedIncreaseAmount = 0.1f;
    float PLAYER_AttackSpeedIncreaseAmount = 0.1f;
    int PLAYER_SpeedInitialPrice = 15;
    float PLAYER_SpeedPrice_MultiplierPerLevel = 2;
    int PLAYER_InitialCapacity = 10;
    int PLAYER_CapacityIncreaseAmount = 5;
    int PLAYER_CapacityInitialPrice = 100;
    float PLAYER_CapacityPrice_MultiplierPerLevel = 2;
    float PLAYER_InitialRange = 0;            // set in the scene
    float PLAYER_RangeIncreaseAmount = 0;     // set in the scene
    int PLAYER_AxeInitalPrice = 0;            // set in the scene
    float PLAYER_AxePrice_MultiplierPerLevel = 0;  // set in the scene
    float PLAYER_InitialDamage = 0;           // set in the scene
    float PLAYER_DamageIncreaseAmount = 0;    // set in the scene
    float AXE_InitialSize = 0;                // set in the scene
    float AXE_SizeIncreaseAmount = 0;         // set in the scene
    int ItemSellInitialPrice = 10;
    int ItemSellIncrease = 1;
};
