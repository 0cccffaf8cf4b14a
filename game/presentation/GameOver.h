// The contents of a game-over panel: the score, the best and the board of entries.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"

class FormatTxt;
class LeaderBoard;
struct LeaderBoardData;

class GameOver : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<FormatTxt> score;
    engine::Ref<FormatTxt> best;
    engine::Ref<LeaderBoard> leaderBoard;

    // The level is not shown.
    void Data(float score, float best, int level, const std::vector<LeaderBoardData*>& datas);
};
