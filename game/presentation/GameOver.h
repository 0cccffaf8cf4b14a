// The contents of a game-over panel: the score and the best.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"

class FormatTxt;
struct LeaderBoardData;

class GameOver : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<FormatTxt> score;
    engine::Ref<FormatTxt> best;

    // The level is not shown; the entries go to the panel's board once it has one.
    void Data(float score, float best, int level, const std::vector<LeaderBoardData*>& datas);
};
