#include "game/base/LeaderBoardData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "game/base/A.h"
#include "game/base/BoardSettings.h"
#include "game/base/Character.h"
#include "game/base/Player.h"
#include "toolkit/Rnd.h"

void LeaderBoardData::SetDatas() {
    // A copy: the entries' names may create labels in the scene.
    std::vector<engine::Ref<Character>> characters = A::Characters();
    const int n = int(characters.size());
    const std::vector<Color>& botCols = A::Board()->botCols;
    std::vector<std::string> names = Rnd::List(A::Names, n);
    // No rival colours set: the rivals stay uncoloured rather than the level failing to load.
    std::vector<Color> cols = botCols.empty() ? std::vector<Color>() : Rnd::List(botCols, n);
    for (int i = 0; i < n; ++i) {
        Character* c = characters[size_t(i)].get();
        if (!c) continue;
        if (c->data.isPlayer) {
            SetPlayerData("");
            continue;
        }
        // Drawing stops once every distinct name is out (a list longer than the name list's
        // distinct words): the rest draw freely.
        std::string name = size_t(i) < names.size() ? names[size_t(i)] : Rnd::List(A::Names);
        Color col = size_t(i) < cols.size() ? cols[size_t(i)] : Color(0, 0, 0, 0);
        c->CreateName(LeaderBoardData(std::move(name), 0, 0, false, true, col));
    }
}

void LeaderBoardData::SetPlayerData(const std::string& name) {
    if (Player* p = A::Player())
        p->CreateName(LeaderBoardData(name, 0, 0, true, true, A::Board()->playerCol));
}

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

void LeaderBoardData::Sort(std::vector<LeaderBoardData*>& datas) {
    auto live = std::stable_partition(datas.begin(), datas.end(),
                                      [](const LeaderBoardData* d) { return d->isLive; });
    auto higher = [](const LeaderBoardData* a, const LeaderBoardData* b) {
        if (std::isnan(b->score)) return !std::isnan(a->score);
        if (std::isnan(a->score)) return false;
        return a->score > b->score;
    };
    std::stable_sort(datas.begin(), live, higher);
    std::stable_sort(live, datas.end(), higher);
}

int LeaderBoardData::PlayerIdx(const std::vector<LeaderBoardData*>& datas) {
    for (size_t i = 0; i < datas.size(); ++i)
        if (datas[i]->isPlayer) return int(i);
    return -1;
}

std::vector<LeaderBoardData> LeaderBoardData::Copies(const std::vector<LeaderBoardData*>& datas) {
    std::vector<LeaderBoardData> out;
    for (const LeaderBoardData* d : datas)
        if (d) out.push_back(*d);
    return out;
}

std::vector<LeaderBoardData*> LeaderBoardData::Pointers(std::vector<LeaderBoardData>& datas) {
    std::vector<LeaderBoardData*> out;
    for (LeaderBoardData& d : datas) out.push_back(&d);
    return out;
}

std::string LeaderBoardData::Format(const std::string& format, int place) const {
    return A::Format(format, {"(name)", name, "(score)", A::Number(score), "(score2)",
                              A::Number(score2), "(place)", std::to_string(place)});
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
