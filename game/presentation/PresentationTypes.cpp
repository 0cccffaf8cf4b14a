#include "game/presentation/PresentationTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CanvasController.h"
#include "game/presentation/Character.h"
#include "game/presentation/LeaderBoardData.h"

using engine::TypeRegistry;

void RegisterPresentationTypes() {
    TypeRegistry::Register<LeaderBoardData>("LeaderBoardData")
        .Field("name", &LeaderBoardData::name)
        .Field("score", &LeaderBoardData::score)
        .Field("score2", &LeaderBoardData::score2)
        .Field("isPlayer", &LeaderBoardData::isPlayer)
        .Field("isLive", &LeaderBoardData::isLive)
        .Field("col", &LeaderBoardData::col);
    TypeRegistry::Register<Character>("Character").Field("data", &Character::data);
    TypeRegistry::Register<CanvasController>("CanvasController");
    TypeRegistry::Register<CameraController>("CameraController");
}
