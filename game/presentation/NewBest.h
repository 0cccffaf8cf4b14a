// The contents of the new-best panel: the score that beat the best.
#pragma once

#include <vector>

#include "engine/core/Object.h"
#include "game/base/MB.h"

class FormatTxt;
struct LeaderBoardData;

class NewBest : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<FormatTxt> score;

    void Data(float score, int level,
              const std::vector<LeaderBoardData*>& datas);  // level, entries unused
};
