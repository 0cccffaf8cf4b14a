// One marker of the level bar's stage mode: done, selected (the stage in progress) or not
// reached; its animator shows the state ("StageNone", "StageSelected", "StageDone").
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Text;
}

enum class StageState { None = 0, Selected = 1, Done = 2 };

class Stage : public MB {
public:
    static void Register();  // its fields and StageState, for content

    engine::Ref<engine::Text> levelTxt;  // optional: the level number on a level-end marker
    StageState state = StageState::None;

    void SetState(StageState state);  // the same state again does nothing
    static const char* StateName(StageState s);
};
