// The contents of the level-completed panel: the level just won and the board of entries; after
// `time` seconds the game scene reloads into the next level (0 or less: it waits for a button).
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"

class FormatTxt;
class LeaderBoard;
struct LeaderBoardData;

class LevelCompleted : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<FormatTxt> level;
    engine::Ref<LeaderBoard> leaderBoard;
    float time = 1;

    void Data(int level, const std::vector<LeaderBoardData*>& datas);
};
