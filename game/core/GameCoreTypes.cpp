#include "game/core/GameCoreTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/core/EventManager.h"
#include "game/core/GameController.h"
#include "game/core/GameSettings.h"
#include "game/core/SavedDataRow.h"
#include "game/core/VarTime.h"
#include "game/enums/Data.h"
#include "game/enums/FollowType.h"
#include "game/enums/GameState.h"

using engine::TypeRegistry;

namespace {

// The game controller starts after every other component of its scene: the listeners of the
// level loader's events (which it raises during its start) add themselves at their own start.
constexpr int kGameControllerOrder = 100;

template <class T>
void RegisterVarTime(const char* name) {
    TypeRegistry::Register<VarTime<T>>(name).Field("value", &VarTime<T>::value).Field("time", &VarTime<T>::time);
}

}  // namespace

void RegisterGameCoreTypes() {
    TypeRegistry::RegisterEnum<GameState>("GameState", {{"Starting", GameState::Starting},
                                                        {"Playing", GameState::Playing},
                                                        {"Pause", GameState::Pause},
                                                        {"LevelCompleted", GameState::LevelCompleted},
                                                        {"GameOver", GameState::GameOver},
                                                        {"Settings", GameState::Settings},
                                                        {"Shifting", GameState::Shifting}});
    TypeRegistry::RegisterEnum<FollowType>("FollowType", {{"None", FollowType::None},
                                                          {"Hud", FollowType::Hud},
                                                          {"HudPointer", FollowType::HudPointer},
                                                          {"HudPointerOff", FollowType::HudPointerOff},
                                                          {"Follow", FollowType::Follow},
                                                          {"FollowPointer", FollowType::FollowPointer},
                                                          {"FollowPointerOff", FollowType::FollowPointerOff}});
    TypeRegistry::RegisterEnum<Data>("Data", {{"IsWin", Data::IsWin},
                                              {"Score", Data::Score},
                                              {"Best", Data::Best},
                                              {"Level", Data::Level},
                                              {"Diamond", Data::Diamond},
                                              {"Coin", Data::Coin},
                                              {"PlayerName", Data::PlayerName},
                                              {"IsVibration", Data::IsVibration},
                                              {"PlayerSkinIdx", Data::PlayerSkinIdx},
                                              {"LevelIdx", Data::LevelIdx},
                                              {"MachineLevel", Data::MachineLevel},
                                              {"MachineSpeed", Data::MachineSpeed},
                                              {"GameProgress", Data::GameProgress},
                                              {"MachineCap", Data::MachineCap},
                                              {"PlayerCap", Data::PlayerCap},
                                              {"PlayerSpeedLvl", Data::PlayerSpeedLvl},
                                              {"FloorIdx", Data::FloorIdx},
                                              {"AssetType", Data::AssetType},
                                              {"AxeLevel", Data::AxeLevel}});

    RegisterVarTime<float>("VarTime<float>");
    RegisterVarTime<int>("VarTime<int>");
    RegisterVarTime<bool>("VarTime<bool>");
    RegisterVarTime<Vector3>("VarTime<Vector3>");

    TypeRegistry::Register<SavedDataRow>("SavedDataRow").Field("key", &SavedDataRow::key).Field("go", &SavedDataRow::go);

    TypeRegistry::Register<GameController>("GameController")
        .Order(kGameControllerOrder)
        .Field("isStartButton", &GameController::isStartButton)
        .Field("isNewBest", &GameController::isNewBest)
        .Field("isPauseButton", &GameController::isPauseButton)
        .Field("gameTime", &GameController::gameTime)
        .Field("gameOverWaitTime", &GameController::gameOverWaitTime)
        .Field("levelCompletedWaitTime", &GameController::levelCompletedWaitTime)
        .Field("isLbhBgColConst", &GameController::isLbhBgColConst)
        .Field("LbhPlayerCol", &GameController::LbhPlayerCol)
        .Field("LbhBotCol", &GameController::LbhBotCol)
        .Field("isLbgNameUseCol", &GameController::isLbgNameUseCol)
        .Field("LbgPlayerCol", &GameController::LbgPlayerCol)
        .Field("LbgBotCol", &GameController::LbgBotCol)
        .Field("showFollowLive", &GameController::showFollowLive)
        .Field("followType", &GameController::followType)
        .Field("isNameUppercase", &GameController::isNameUppercase)
        .Field("playerCol", &GameController::playerCol)
        .Field("botCols", &GameController::botCols);

    TypeRegistry::Register<EventManager>("EventManager");

    TypeRegistry::Register<GameSettings>("GameSettings")
        .Field("PLAYER_InitialSpeed", &GameSettings::PLAYER_InitialSpeed)
        .Field("PLAYER_SpeedIncreaseAmount", &GameSettings::PLAYER_SpeedIncreaseAmount)
        .Field("PLAYER_AttackSpeedIncreaseAmount", &GameSettings::PLAYER_AttackSpeedIncreaseAmount)
        .Field("PLAYER_SpeedInitialPrice", &GameSettings::PLAYER_SpeedInitialPrice)
        .Field("PLAYER_SpeedPrice_MultiplierPerLevel", &GameSettings::PLAYER_SpeedPrice_MultiplierPerLevel)
        .Field("PLAYER_InitialCapacity", &GameSettings::PLAYER_InitialCapacity)
        .Field("PLAYER_CapacityIncreaseAmount", &GameSettings::PLAYER_CapacityIncreaseAmount)
        .Field("PLAYER_CapacityInitialPrice", &GameSettings::PLAYER_CapacityInitialPrice)
        .Field("PLAYER_CapacityPrice_MultiplierPerLevel", &GameSettings::PLAYER_CapacityPrice_MultiplierPerLevel)
        .Field("PLAYER_InitialRange", &GameSettings::PLAYER_InitialRange)
        .Field("PLAYER_RangeIncreaseAmount", &GameSettings::PLAYER_RangeIncreaseAmount)
        .Field("PLAYER_AxeInitalPrice", &GameSettings::PLAYER_AxeInitalPrice)
        .Field("PLAYER_AxePrice_MultiplierPerLevel", &GameSettings::PLAYER_AxePrice_MultiplierPerLevel)
        .Field("PLAYER_InitialDamage", &GameSettings::PLAYER_InitialDamage)
        .Field("PLAYER_DamageIncreaseAmount", &GameSettings::PLAYER_DamageIncreaseAmount)
        .Field("AXE_InitialSize", &GameSettings::AXE_InitialSize)
        .Field("AXE_SizeIncreaseAmount", &GameSettings::AXE_SizeIncreaseAmount)
        .Field("ItemSellInitialPrice", &GameSettings::ItemSellInitialPrice)
        .Field("ItemSellIncrease", &GameSettings::ItemSellIncrease)
        .Field("datas", &GameSettings::datas)
        .Field("panelSettings", &GameSettings::panelSettings)
        .Field("tmpState", &GameSettings::tmpState)
        // Computed: readable by the developer panel; content has no business setting them.
        .Property("PLAYER_Speed", [](const GameSettings& s) { return s.PLAYER_Speed; })
        .Property("Player_AttackSpeed", [](const GameSettings& s) { return s.Player_AttackSpeed; })
        .Property("PLAYER_SpeedPrice", [](const GameSettings& s) { return s.PLAYER_SpeedPrice; })
        .Property("PLAYER_Capacity", [](const GameSettings& s) { return s.PLAYER_Capacity; })
        .Property("PLAYER_CapacityPrice", [](const GameSettings& s) { return s.PLAYER_CapacityPrice; })
        .Property("PLAYER_Range", [](const GameSettings& s) { return s.PLAYER_Range; })
        .Property("PLAYER_AxePrice", [](const GameSettings& s) { return s.PLAYER_AxePrice; })
        .Property("Player_Damage", [](const GameSettings& s) { return s.Player_Damage; })
        .Property("AxeSize", [](const GameSettings& s) { return s.AxeSize; })
        .Property("ItemSellPrice", [](const GameSettings& s) { return s.ItemSellPrice; });
}
