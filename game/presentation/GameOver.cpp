#include "game/presentation/GameOver.h"

#include "engine/core/TypeRegistry.h"
#include "game/presentation/FormatTxt.h"
#include "game/presentation/LeaderBoard.h"

void GameOver::Data(float score_, float best_, int, const std::vector<LeaderBoardData*>& datas) {
    if (score) score->Data(score_);
    if (best) best->Data(best_);
    if (leaderBoard) leaderBoard->Data(datas);
}

void GameOver::Register() {
    engine::TypeRegistry::Register<GameOver>("GameOver")
        .Field("score", &GameOver::score)
        .Field("best", &GameOver::best)
        .Field("leaderBoard", &GameOver::leaderBoard);
}
