// Pause without the on-screen button: Escape, P and Android's Back key pause a play and
// resume it again, and leaving the game (another window takes the focus, the window is
// minimised, the phone goes to its home screen) pauses it, so the countdown never runs
// behind the player's back. It goes through the screen controller's own pause and resume.
#pragma once

#include "game/base/MB.h"

class PauseControl : public MB {
public:
    static void Register();  // its fields, for content

    void Update() override;
    void OnApplicationPause(bool paused) override;  // coming back leaves the pause card up

    static bool TogglePressed();  // one of the pause keys went down in this frame
};
