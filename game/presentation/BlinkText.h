// A text whose opacity swings between 0 and 1 and back, `duration` seconds each way.
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Text;
}

class BlinkText : public MB {
public:
    static void Register();  // its fields, for content

    float duration = 1;
    bool isAlphaDown = true;
    engine::Ref<engine::Text> text;  // the Text on the same object
    float t = 0;

    void Awake() override;
    void Start() override;   // t = duration: fully visible
    void Update() override;  // overshoot past an end stays; the next frame moves back
};
