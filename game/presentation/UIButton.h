// Routes a button's click by its kind: pause, resume, play, replay and next into the screen
// controller; settings, save, done and clear into the developer panel (GameSettings).
#pragma once

#include "game/base/MB.h"

enum class UIButtonType {
    Pause = 0,
    Settings = 1,
    Replay = 2,
    Resume = 3,
    Play = 4,
    Save = 5,
    Done = 6,
    Clear = 7,
    Next = 8
};

class UIButton : public MB {
public:
    static void Register();  // its fields and UIButtonType, for content

    static constexpr const char* kTapSound = "Audio/Tap";

    UIButtonType type = UIButtonType::Pause;

    void Awake() override;  // listens to the Button on the same object
    void Click();           // sounds the tap, then acts
};
