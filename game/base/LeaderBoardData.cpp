#include "game/base/LeaderBoardData.h"

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/A.h"
#include "game/base/Character.h"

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

void LeaderBoardData::SetPlayerData(const std::string& name) {
    for (const engine::Ref<Character>& c : A::Characters())
        if (c && c->data.isPlayer) c->data.name = name;
}

void LeaderBoardData::Register() {
    engine::TypeRegistry::Register<LeaderBoardData>("LeaderBoardData")
        .Field("name", &LeaderBoardData::name)
        .Field("score", &LeaderBoardData::score)
        .Field("score2", &LeaderBoardData::score2)
        .Field("isPlayer", &LeaderBoardData::isPlayer)
        .Field("isLive", &LeaderBoardData::isLive)
        .Field("col", &LeaderBoardData::col);
}
