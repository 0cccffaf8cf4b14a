#include "game/presentation/LeaderBoardData.h"

#include "engine/core/Object.h"
#include "game/core/A.h"
#include "game/presentation/Character.h"

// The pointers lead into the characters, so a list must not be kept past their lifetime. Skipped
// characters leave no gap, so positions may differ from A::Characters().
std::vector<LeaderBoardData*> LeaderBoardData::GetDatas() {
    std::vector<LeaderBoardData*> out;
    for (const engine::Ref<Character>& c : A::Characters())
        if (c) out.push_back(&c->data);
    return out;
}

void LeaderBoardData::RemoveNames() {
    // A copy: removing a name may touch the scene.
    std::vector<engine::Ref<Character>> characters = A::Characters();
    for (const engine::Ref<Character>& c : characters)
        if (c) c->RemoveName();
}
