#include "game/presentation/PresentationTypes.h"

#include "game/presentation/CamRot.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CanvasController.h"
#include "game/presentation/Character.h"
#include "game/presentation/Follow.h"
#include "game/presentation/LeaderBoardData.h"

void RegisterPresentationTypes() {
    LeaderBoardData::Register();
    Character::Register();
    CanvasController::Register();
    CameraController::Register();
    Follow::Register();
    CamRot::Register();
}
