// The shop zone: opens and closes the upgrade panel that stands in the world, and carries out
// the purchases of axe, speed and capacity levels.
#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"
#include "game/enums/Data.h"

namespace engine {
class Transform;
}

class Shop : public MB {
public:
    static constexpr float kOpenScale = 0.01f;  // the panel's uniform local scale when open
    static constexpr float kOpenTime = 0.2f;    // seconds
    static constexpr float kCloseTime = 0.1f;   // seconds
    static constexpr float kFloatTextHeight =
        2;  // a purchase's amount shows this far above the character
    // and this far nearer the camera (towards -z), so that it rises in front of the panel,
    // which stands behind the character, instead of across its title
    static constexpr float kFloatTextInFront = 3;

    engine::Transform* ShopUI =
        nullptr;  // the panel: open at local scale 0.01, closed at 0 and inactive
    // The pop-up's shape over the tween's share of its time (0..1 in, 0..1 out).
    engine::AnimationCurve curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    void Awake() override;  // stores itself in Player::shop
    void Start() override;  // ties the panel's buttons to the purchases, then closes the panel

    // Start the pop-up or shrink-away; a request made while either runs is dropped.
    void OpenShop();
    void CloseShop();
    bool IsAnimating() const { return isCorRunning; }

    // Buy one level each (the panel's axe, speed and capacity buttons); too few coins: nothing.
    void PlayerRangeUpgrade();
    void PlayerSpeedUpgrade();
    void PlayerCapUpgrade();

    static void Register();  // its fields, for content

private:
    engine::Routine OpenCor();
    engine::Routine CloseCor();
    void Upgrade(Data key, int price);

    bool isCorRunning = false;
};
