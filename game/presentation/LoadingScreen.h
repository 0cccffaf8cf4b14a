// A loading text whose opacity pulses up and down once a second.
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Text;
}

class LoadingScreen : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::Text> loadingText;  // found among the descendants

    void Awake() override;
    void Update() override;
};
