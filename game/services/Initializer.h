// The start-up scene's driver: starts analytics, waits for remote configuration (at most
// SecondsToWait of frame time), reads the A/B-test value and loads "Main".
#pragma once

#include "game/base/MB.h"

class Initializer : public MB {
public:
    static void Register();  // for content

    static constexpr float SecondsToWait = 2.0f;
    static constexpr const char* kGameScene = "Main";

    void Start() override;
    void Update() override;

    float Timer() const { return timer; }

private:
    float timer = 0;  // frame time since start
};
