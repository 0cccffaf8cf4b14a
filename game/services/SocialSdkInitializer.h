// Starts the social SDK when the start-up scene is created and reports the app's activation.
// While the SDK's own screens hide the game, the game stands still (time scale 0).
#pragma once

#include "game/base/MB.h"

class SocialSdkInitializer : public MB {
public:
    static void Register();  // for content

    void Awake() override;
};
