#include "game/base/GameSettings.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/store/Store.h"
#include "game/base/ControllerVariables.h"
#include "game/base/EventManager.h"
#include "game/base/PlayVariables.h"
#include "game/base/SavedDataRow.h"
#include "game/base/SettingsRow.h"
#include "game/data/ExtensionData.h"
#include "game/data/ExtensionTypeCast.h"

namespace {

// Integer stats in 32-bit arithmetic, held at the ends of the range instead of wrapping.
int Linear(int initial, int increase, int level) {
    long long v = (long long)initial + (long long)increase * level;
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(v);
}

}  // namespace

int GameSettings::Price(float multiplierPerLevel, int level, int initialPrice) {
    float p = std::pow(multiplierPerLevel, float(level)) *
              float(initialPrice);  // float overload: single precision
    // float(INT_MAX) rounds up to 2^31, the first value that does not fit.
    if (std::isnan(p) || p >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (p < -2147483648.0f) return std::numeric_limits<int>::min();
    return int(p);  // toward zero
}

void GameSettings::Awake() {
    engine::Transform* t = transform();
    if (t->childCount() > 0) {
        panelSettings = t->GetChild(0)->gameObject();
        panelSettings->SetActive(false);
    }
    UpdateStats();
    Singleton<EventManager>::Instance()->OnPlayerUpgrade.AddListener(this,
                                                                     [this] { UpdateStats(); });
}

void GameSettings::Update() {
    if (engine::Input::GetKeyDown(kPanelKey)) Settings();
}

void GameSettings::Settings() {
    const bool shown = panelSettings ? panelSettings->activeSelf() : IsSettings();
    if (shown)
        Done();
    else
        Show();
}

void GameSettings::Show() {
    tmpTimeScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0);
    if (panelSettings) panelSettings->SetActive(true);
    tmpState = PlayVariables::State;
    PlayVariables::State = GameState::Settings;
    for (const SavedDataRow& row : datas) {
        if (SettingsRow::KindOf(row.go.get()) == SettingsRowKind::None) continue;
        if (std::optional<DataValue> v = ControllerVariables::Get(DataName(row.key)))
            SettingsRow::Show(row.go.get(), *v);
    }
}

void GameSettings::Done() {
    // Opened over the pause card, the game must stay paused: the scale it opened over, not 1.
    engine::Time::setTimeScale(tmpTimeScale);
    if (panelSettings) panelSettings->SetActive(false);
    PlayVariables::State = tmpState;
}

void GameSettings::Save() {
    DataGroup group;  // all rows are one step of the game: one commit
    for (const SavedDataRow& row : datas) {
        const std::string_view name = DataName(row.key);
        std::optional<DataValue> v = ControllerVariables::Get(name);
        if (!v) continue;
        // A row of no known kind still stores its variable's value.
        if (SettingsRow::KindOf(row.go.get()) != SettingsRowKind::None) {
            ControllerVariables::Set(name, SettingsRow::Read(row.go.get(), *v));
            v = ControllerVariables::Get(name);
        }
        ExtensionData::Set(row.key, *v);
    }
}

void GameSettings::Clear() {
    engine::Store::Main()
        .DeleteAll();  // "LevelZero" too: the next start reports the first run again
    for (const SavedDataRow& row : datas) {
        if (SettingsRow::KindOf(row.go.get()) == SettingsRowKind::None) continue;
        const std::string_view name = DataName(row.key);
        if (!ControllerVariables::Get(name)) continue;
        std::optional<DataValue> v = ExtensionData::Read(row.key);
        if (!v) continue;
        SettingsRow::Show(row.go.get(), *v);
        ControllerVariables::Set(name, *v);
    }
}

void GameSettings::UpdateStats() {
    ItemSellPrice = Linear(ItemSellInitialPrice, ItemSellIncrease, I(Data::Level));

    const int speedLevel = I(Data::PlayerSpeedLvl);
    PLAYER_Speed = PLAYER_InitialSpeed + PLAYER_SpeedIncreaseAmount * float(speedLevel);
    Player_AttackSpeed = 1 + PLAYER_AttackSpeedIncreaseAmount * float(speedLevel);
    PLAYER_SpeedPrice =
        Price(PLAYER_SpeedPrice_MultiplierPerLevel, speedLevel, PLAYER_SpeedInitialPrice);

    const int capLevel = I(Data::PlayerCap);
    PLAYER_CapacityPrice =
        Price(PLAYER_CapacityPrice_MultiplierPerLevel, capLevel, PLAYER_CapacityInitialPrice);
    PLAYER_Capacity = Linear(PLAYER_InitialCapacity, PLAYER_CapacityIncreaseAmount, capLevel);

    const int axeLevel = I(Data::AxeLevel);
    PLAYER_Range = PLAYER_InitialRange + PLAYER_RangeIncreaseAmount * float(axeLevel);
    PLAYER_AxePrice = Price(PLAYER_AxePrice_MultiplierPerLevel, axeLevel, PLAYER_AxeInitalPrice);
    Player_Damage = PLAYER_InitialDamage + PLAYER_DamageIncreaseAmount * float(axeLevel);
    AxeSize = AXE_InitialSize + AXE_SizeIncreaseAmount * float(axeLevel);

    Singleton<EventManager>::Instance()->OnStatsCalculated.Invoke();
}

void GameSettings::Register() {
    engine::TypeRegistry::Register<GameSettings>("GameSettings")
        .Field("PLAYER_InitialSpeed", &GameSettings::PLAYER_InitialSpeed)
        .Field("PLAYER_SpeedIncreaseAmount", &GameSettings::PLAYER_SpeedIncreaseAmount)
        .Field("PLAYER_AttackSpeedIncreaseAmount", &GameSettings::PLAYER_AttackSpeedIncreaseAmount)
        .Field("PLAYER_SpeedInitialPrice", &GameSettings::PLAYER_SpeedInitialPrice)
        .Field("PLAYER_SpeedPrice_MultiplierPerLevel",
               &GameSettings::PLAYER_SpeedPrice_MultiplierPerLevel)
        .Field("PLAYER_InitialCapacity", &GameSettings::PLAYER_InitialCapacity)
        .Field("PLAYER_CapacityIncreaseAmount", &GameSettings::PLAYER_CapacityIncreaseAmount)
        .Field("PLAYER_CapacityInitialPrice", &GameSettings::PLAYER_CapacityInitialPrice)
        .Field("PLAYER_CapacityPrice_MultiplierPerLevel",
               &GameSettings::PLAYER_CapacityPrice_MultiplierPerLevel)
        .Field("PLAYER_InitialRange", &GameSettings::PLAYER_InitialRange)
        .Field("PLAYER_RangeIncreaseAmount", &GameSettings::PLAYER_RangeIncreaseAmount)
        .Field("PLAYER_AxeInitalPrice", &GameSettings::PLAYER_AxeInitalPrice)
        .Field("PLAYER_AxePrice_MultiplierPerLevel",
               &GameSettings::PLAYER_AxePrice_MultiplierPerLevel)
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
        .Property("PLAYER_CapacityPrice",
                  [](const GameSettings& s) { return s.PLAYER_CapacityPrice; })
        .Property("PLAYER_Range", [](const GameSettings& s) { return s.PLAYER_Range; })
        .Property("PLAYER_AxePrice", [](const GameSettings& s) { return s.PLAYER_AxePrice; })
        .Property("Player_Damage", [](const GameSettings& s) { return s.Player_Damage; })
        .Property("AxeSize", [](const GameSettings& s) { return s.AxeSize; })
        .Property("ItemSellPrice", [](const GameSettings& s) { return s.ItemSellPrice; });
}
