#include "game/presentation/LevelCompleted.h"

#include "engine/core/TypeRegistry.h"
#include "game/base/A.h"
#include "game/presentation/FormatTxt.h"
#include "game/presentation/LeaderBoard.h"

void LevelCompleted::Data(int level_, const std::vector<LeaderBoardData*>& datas) {
    if (level) level->Data(float(level_));
    if (leaderBoard) leaderBoard->Data(datas);
    if (time > 0) A::Replay(time);
}

void LevelCompleted::Register() {
    engine::TypeRegistry::Register<LevelCompleted>("LevelCompleted")
        .Field("level", &LevelCompleted::level)
        .Field("leaderBoard", &LevelCompleted::leaderBoard)
        .Field("time", &LevelCompleted::time);
}
