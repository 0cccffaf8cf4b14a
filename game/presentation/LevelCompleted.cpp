#include "game/presentation/LevelCompleted.h"

#include "engine/core/TypeRegistry.h"
#include "game/base/A.h"
#include "game/presentation/FormatTxt.h"

void LevelCompleted::Data(int level_, const std::vector<LeaderBoardData*>&) {
    if (level) level->Data(float(level_));
    if (time > 0) A::Replay(time);
}

void LevelCompleted::Register() {
    engine::TypeRegistry::Register<LevelCompleted>("LevelCompleted")
        .Field("level", &LevelCompleted::level)
        .Field("time", &LevelCompleted::time);
}
