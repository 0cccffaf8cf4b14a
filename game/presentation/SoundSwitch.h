// The player's sound switch, a button on the start screen and on the pause card: a press turns
// music and effects off or on together and keeps the choice in the save (the integer entry
// "Sound": 1 on, 0 off; missing reads as on). Its label says the state, and every switch on
// screen follows a change made on another.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Text;
}

class SoundSwitch : public MB {
public:
    static void Register();  // its fields, for content

    static constexpr const char* kStoreKey = "Sound";
    static bool IsOn();        // the saved choice
    static void Set(bool on);  // saves it and switches the sound

    engine::Ref<engine::Text> label;  // shows onText or offText
    std::string onText = "SOUND ON";
    std::string offText = "SOUND OFF";

    void Awake() override;
    void Update() override;

    void Toggle();

private:
    void ShowState();
};
