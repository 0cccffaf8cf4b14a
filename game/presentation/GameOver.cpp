/*
 * Passes the two numbers to their labels, each of which formats its own; a missing label is
 * skipped without affecting the other.
 */
#include "game/presentation/GameOver.h"

#include "engine/core/TypeRegistry.h"
#include "game/presentation/FormatTxt.h"

void GameOver::Data(float score_, float best_, int, const std::vector<LeaderBoardData*>&) {
    if (score) score->Data(score_);
    if (best) best->Data(best_);
}

void GameOver::Register() {
    engine::TypeRegistry::Register<GameOver>("GameOver").Field("score", &GameOver::score).Field("best", &GameOver::best);
}
