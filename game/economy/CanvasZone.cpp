#include "game/economy/CanvasZone.h"

#include <algorithm>
#include <iomanip>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"
#include "game/base/EventManager.h"
#include "game/base/GameSettings.h"
#include "game/data/ExtensionTypeCast.h"
#include "game/world/Level.h"

void CanvasZone::Awake() {
    const std::pair<const char*, engine::Button*> buttons[] = {
        {"SpeedButton", SpeedButton}, {"CapButton", CapButton}, {"AxeButton", AxeButton}};
    // A wrongly built button is only reported. The code below checks for missing buttons and
    // labels and carries on with the rest.
    for (const auto& [field, b] : buttons)
        if (!b || !Label(b, 0) || !Label(b, 1))
            engine::Log::Error(
                "CanvasZone on '" + gameObject()->name() + "': field '" + field +
                "' needs a button with a price label (child 0) and a level label (child 1)");

    // Positions are taken once, before CentreShown moves anything, so repeated centring starts
    // from the original layout and does not drift. Buttons without a rectTransform stay out, which
    // is why CentreShown can use it unchecked.
    for (engine::Button* b : {AxeButton, CapButton, SpeedButton})
        if (b && b->rectTransform()) slots_.emplace_back(b, b->rectTransform()->anchoredPosition.x);
    std::sort(slots_.begin(), slots_.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });

    EventManager* hub = Singleton<EventManager>::Instance();
    hub->OnStatsCalculated.AddListener(this, [this] { Refresh(); });
    // A purchase or sale can change which prices are affordable, so the buttons are refreshed
    // although no stat changed.
    hub->OnPlayerBuySell.AddListener(this, [this](int, Vector3) { Refresh(); });
    hub->GotLevelDataEvent.AddListener(this, [this](Level* level) {
        if (level) ActiveUpgrades(level->upgrades);
    });
    // GameSettings may have raised OnStatsCalculated before this panel subscribed, so the first
    // refresh cannot wait for the event.
    Refresh();
}

void CanvasZone::Refresh() {
    const GameSettings* gs = A::GS();
    const int speed = I(Data::PlayerSpeedLvl);
    RefreshButton(SpeedButton, speed, std::min(maxLevel, speedMaxLevel), gs->PLAYER_SpeedPrice,
                  "Level:" + std::to_string(speed), SpeedGain(*gs));
    RefreshButton(CapButton, I(Data::PlayerCap), std::min(maxLevel, capMaxLevel),
                  gs->PLAYER_CapacityPrice, "Cap:" + std::to_string(gs->PLAYER_Capacity),
                  CapGain(*gs));
    const int axe = I(Data::AxeLevel);
    RefreshButton(AxeButton, axe, std::min(maxLevel, axeMaxLevel), gs->PLAYER_AxePrice,
                  "Level:" + std::to_string(axe), AxeGain(*gs));
}

namespace {
std::string Amount(float v) {
    std::ostringstream s;
    s << std::setprecision(3) << v;  // 0.05, 1, 0.5: a card has room for a short number
    return s.str();
}
}  // namespace

std::string CanvasZone::AxeGain(const GameSettings& gs) {
    return "+" + Amount(gs.DamageStep()) + " DAMAGE";
}
std::string CanvasZone::CapGain(const GameSettings& gs) {
    return "+" + std::to_string(gs.CapacityStep()) + " CARRIED";
}
std::string CanvasZone::SpeedGain(const GameSettings& gs) {
    return "+" + Amount(gs.SpeedStep()) + " SPEED";
}

void CanvasZone::SetGreyed(engine::Button* button, bool grey) {
    auto* image = button->GetComponent<engine::Image>();
    if (!image) return;
    auto [it, first] = cardColors_.try_emplace(button, image->color);
    image->color = grey ? greyed : it->second;
}

void CanvasZone::RefreshButton(engine::Button* button, int level, int highestLevel, int price,
                               const std::string& secondLabel, const std::string& gain) {
    if (!button) return;
    engine::Text* priceLabel = Label(button, 0);
    engine::Text* gainLabel = Label(button, 3);
    if (level > highestLevel) {
        // The level label keeps what it showed last.
        if (priceLabel) priceLabel->text = "MAX";
        if (gainLabel) gainLabel->text = "";
        button->interactable = false;
        SetGreyed(button, true);
        return;
    }
    if (priceLabel) priceLabel->text = "$" + std::to_string(price);
    if (engine::Text* levelLabel = Label(button, 1)) levelLabel->text = secondLabel;
    if (gainLabel) gainLabel->text = gain;
    button->interactable = I(Data::Coin) >= price;
    SetGreyed(button, !button->interactable);
}

void CanvasZone::ActiveUpgrades(const std::vector<UpgradeType>& upgradeTypes) {
    // Later levels keep the panel as it is.
    if (I(Data::Level) > kLastChoosingLevel) return;
    // Everything is hidden first, so a button missing from the list disappears and an empty list
    // hides all three. Repeated entries make no difference.
    for (engine::Button* b : {AxeButton, CapButton, SpeedButton})
        if (b) b->gameObject()->SetActive(false);
    for (UpgradeType type : upgradeTypes) {
        engine::Button* b = nullptr;
        switch (type) {
            case UpgradeType::Axe:
                b = AxeButton;
                break;
            case UpgradeType::Cap:
                b = CapButton;
                break;
            case UpgradeType::Speed:
                b = SpeedButton;
                break;
        }
        if (b) b->gameObject()->SetActive(true);
    }
    CentreShown();
}

// Places the visible buttons symmetrically about the middle of the original row. With slots at
// -200, 0 and 200 and two buttons shown, the spacing is 200 and they land at -100 and 100; a
// single one lands at 0.
void CanvasZone::CentreShown() {
    if (slots_.size() < 2) return;
    // The smallest gap between neighbours is used, so an unevenly laid-out row closes up rather
    // than spreading beyond its original width.
    float spacing = slots_[1].second - slots_[0].second;
    for (size_t i = 2; i < slots_.size(); ++i)
        spacing = std::min(spacing, slots_[i].second - slots_[i - 1].second);
    const float centre = (slots_.front().second + slots_.back().second) / 2;
    std::vector<engine::Button*> shown;
    for (const auto& [b, x] : slots_)
        if (b->gameObject()->activeSelf()) shown.push_back(b);
    // Leaves before size() - 1, which is unsigned and would wrap around at zero.
    if (shown.empty()) return;
    const float first = centre - spacing * float(shown.size() - 1) / 2;
    for (size_t i = 0; i < shown.size(); ++i)
        shown[i]->rectTransform()->anchoredPosition.x = first + spacing * float(i);
}

engine::Text* CanvasZone::Label(engine::Button* button, int child) {
    if (!button) return nullptr;
    engine::Transform* t = button->transform();
    // Too few children is an expected case that callers see as null, so the index is checked
    // before GetChild.
    if (child >= t->childCount()) return nullptr;
    return t->GetChild(child)->gameObject()->GetComponentInChildren<engine::Text>(true);
}

void CanvasZone::Register() {
    engine::TypeRegistry::Register<CanvasZone>("CanvasZone")
        .Field("maxLevel", &CanvasZone::maxLevel)
        .Field("speedMaxLevel", &CanvasZone::speedMaxLevel)
        .Field("capMaxLevel", &CanvasZone::capMaxLevel)
        .Field("axeMaxLevel", &CanvasZone::axeMaxLevel)
        .Field("SpeedButton", &CanvasZone::SpeedButton)
        .Field("CapButton", &CanvasZone::CapButton)
        .Field("AxeButton", &CanvasZone::AxeButton)
        .Field("greyed", &CanvasZone::greyed);
}
