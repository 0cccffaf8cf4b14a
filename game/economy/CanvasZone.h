// The shop's upgrade panel: keeps the price, level and state of its three buttons current,
// and shows on the first levels only the upgrades the level offers.
#pragma once

#include <climits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/math/Color.h"
#include "game/base/MB.h"
#include "game/enums/UpgradeType.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
class GameSettings;

// Each button's child 0 holds the price label ("$15" or "MAX"), child 1 the level label
// ("Level:3" or "Cap:15"), child 2 the icon (left alone) and child 3, when there is one, what
// the next level gives ("+1 DAMAGE", from the tuning). A card the coins do not pay for turns
// grey, so that it reads as out of reach at a glance.
class CanvasZone : public MB {
public:
    static constexpr int kLastChoosingLevel = 4;  // past this level every button stays as it is

    int maxLevel = 100;  // highest level at which an upgrade can still be bought
    // Each upgrade's own highest level, where its price would outgrow an int sooner (set with
    // the tuning in content); the lower of it and maxLevel holds.
    int speedMaxLevel = INT_MAX;
    int capMaxLevel = INT_MAX;
    int axeMaxLevel = INT_MAX;
    engine::Button* SpeedButton = nullptr;
    engine::Button* CapButton = nullptr;
    engine::Button* AxeButton = nullptr;

    // Subscribes to the stats, the coin changes and the level's data, then refreshes once.
    void Awake() override;

    void Refresh();  // rewrites the speed, capacity and axe buttons, in that order
    void ActiveUpgrades(const std::vector<UpgradeType>& upgradeTypes);  // which buttons are shown

    static void Register();  // its fields, for content

    static engine::Text* Label(engine::Button* button, int child);  // null when there is none
    // What one more level of each upgrade gives, from the tuning's increase amounts.
    static std::string AxeGain(const GameSettings& gs);
    static std::string CapGain(const GameSettings& gs);
    static std::string SpeedGain(const GameSettings& gs);

    Color greyed{0.4f, 0.44f, 0.48f,
                 1};  // an unaffordable card's colour: white text keeps 4.5:1 on it

private:
    // The shown buttons stand side by side, centred, at the spacing the panel gives them.
    void CentreShown();
    void RefreshButton(engine::Button* button, int level, int highestLevel, int price,
                       const std::string& secondLabel, const std::string& gain);
    void SetGreyed(engine::Button* button, bool grey);

    // The buttons with their x positions as laid out in content, left to right.
    std::vector<std::pair<engine::Button*, float>> slots_;
    std::map<engine::Button*, Color> cardColors_;  // each card's own colour, as in content
};
