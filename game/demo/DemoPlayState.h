// Puts a demo scene in play while it is loaded, so that components which act only in play
// (movers, controllers) move in a scene without the game's flow, and hands the state back
// to the starting one when the scene goes.
#pragma once

#include "game/base/MB.h"

class DemoPlayState : public MB {
public:
    static void Register();  // its fields, for content

    void Awake() override;
    void OnDestroy() override;
};
