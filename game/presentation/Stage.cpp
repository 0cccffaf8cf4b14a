#include "game/presentation/Stage.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

const char* Stage::StateName(StageState s) {
    switch (s) {
        case StageState::Selected:
            return "Selected";
        case StageState::Done:
            return "Done";
        default:
            return "None";
    }
}

void Stage::SetState(StageState s) {
    if (s == state) return;
    state = s;
    if (auto* anim = GetComponent<engine::Animator>())
        anim->Play(std::string("Stage") + StateName(s));
}

void Stage::Register() {
    engine::TypeRegistry::RegisterEnum<StageState>("StageState",
                                                   {{"None", StageState::None},
                                                    {"Selected", StageState::Selected},
                                                    {"Done", StageState::Done}});
    engine::TypeRegistry::Register<Stage>("Stage")
        .Field("levelTxt", &Stage::levelTxt)
        .Field("state", &Stage::state);
}
