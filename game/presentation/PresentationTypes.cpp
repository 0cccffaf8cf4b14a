#include "game/presentation/PresentationTypes.h"

#include "game/base/Character.h"
#include "game/base/LeaderBoardData.h"
#include "game/presentation/BlinkText.h"
#include "game/presentation/CamRot.h"
#include "game/presentation/CameraController.h"
#include "game/presentation/CanvasController.h"
#include "game/presentation/CoinFlight.h"
#include "game/presentation/FadeText.h"
#include "game/presentation/FlexibleUI.h"
#include "game/presentation/FlexibleUIData.h"
#include "game/presentation/FlexibleUIType.h"
#include "game/presentation/Follow.h"
#include "game/presentation/FormatTxt.h"
#include "game/presentation/GameOver.h"
#include "game/presentation/GameSounds.h"
#include "game/presentation/HudMarker.h"
#include "game/presentation/HudMarkerOverlay.h"
#include "game/presentation/HudTime.h"
#include "game/presentation/LeaderBoard.h"
#include "game/presentation/LevelBar.h"
#include "game/presentation/LevelCompleted.h"
#include "game/presentation/LoadingScreen.h"
#include "game/presentation/MainCanvas.h"
#include "game/presentation/NewBest.h"
#include "game/presentation/PauseControl.h"
#include "game/presentation/SoundSwitch.h"
#include "game/presentation/Stage.h"
#include "game/presentation/TutorialHand.h"
#include "game/presentation/TutorialType.h"
#include "game/presentation/UIButton.h"
#include "game/presentation/UIChange.h"
#include "game/presentation/UIController.h"
#include "game/presentation/UIType.h"

void RegisterPresentationTypes() {
    LeaderBoardData::Register();
    Character::Register();
    LeaderBoard::Register();
    HudMarker::Register();
    HudMarkerOverlay::Register();
    CanvasController::Register();
    CameraController::Register();
    RegisterTutorialType();
    FormatTxt::Register();
    HudTime::Register();
    GameOver::Register();
    NewBest::Register();
    LevelCompleted::Register();
    Stage::Register();
    LevelBar::Register();
    BlinkText::Register();
    TutorialHand::Register();
    UIButton::Register();
    MainCanvas::Register();
    LoadingScreen::Register();
    UIController::Register();
    FadeText::Register();
    RegisterUIType();
    FlexibleUIData::Register();
    FlexibleUI::Register();
    FlexibleUIType::Register();
    UIChange::Register();
    Follow::Register();
    CamRot::Register();
    GameSounds::Register();
    SoundSwitch::Register();
    PauseControl::Register();
    CoinFlight::Register();
}
