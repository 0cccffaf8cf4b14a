#include "game/presentation/NewBest.h"

#include "engine/core/TypeRegistry.h"
#include "game/presentation/FormatTxt.h"

void NewBest::Data(float score_, int, const std::vector<LeaderBoardData*>&) {
    if (score) score->Data(score_);
}

void NewBest::Register() {
    engine::TypeRegistry::Register<NewBest>("NewBest").Field("score", &NewBest::score);
}
