// Tuning: turns the saved upgrade levels into the player's stats and the upgrade prices.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/input/KeyCode.h"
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
    std::vector<SavedDataRow> datas;                // the rows, in display order
    engine::Ref<engine::GameObject> panelSettings;  // the first child, hidden on creation
    GameState tmpState = GameState::Starting;       // the state when the panel opened

    void Awake() override;
    void Update() override;  // the developer key opens and closes the panel
    void UpdateStats();

    // The developer panel. While it is open the game stands still (time scale 0, state
    // Settings); closing it brings back the state and the time scale it opened over.
    void Settings();  // Done() when the panel is shown, else Show()
    void Show();      // shows every row from the controller's variable
    void Done();
    void Save();   // every row into its variable, then into the store
    void Clear();  // deletes every stored entry, then shows and takes the defaults
    static constexpr engine::KeyCode kPanelKey = engine::KeyCode::F1;

    // trunc(multiplier ^ level * initialPrice) in single precision; a price past the int
    // range is the largest int (never affordable), and one below it the smallest.
    static int Price(float multiplierPerLevel, int level, int initialPrice);

    // What one more level adds, for the shop's cards.
    float DamageStep() const { return PLAYER_DamageIncreaseAmount; }
    int CapacityStep() const { return PLAYER_CapacityIncreaseAmount; }
    float SpeedStep() const { return PLAYER_SpeedIncreaseAmount; }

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
    float PLAYER_InitialRange = 0;                 // set in the scene
    float PLAYER_RangeIncreaseAmount = 0;          // set in the scene
    int PLAYER_AxeInitalPrice = 0;                 // set in the scene
    float PLAYER_AxePrice_MultiplierPerLevel = 0;  // set in the scene
    float PLAYER_InitialDamage = 0;                // set in the scene
    float PLAYER_DamageIncreaseAmount = 0;         // set in the scene
    float AXE_InitialSize = 0;                     // set in the scene
    float AXE_SizeIncreaseAmount = 0;              // set in the scene
    int ItemSellInitialPrice = 10;
    int ItemSellIncrease = 1;
    float tmpTimeScale = 1;  // the time scale when the panel opened
};
