#include "game/presentation/CanvasController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

void CanvasController::Replay(float time) { StartRoutine(ReplayCor(time)); }

engine::Routine CanvasController::ReplayCor(float time) {
    co_await engine::Seconds{time};
    engine::Time::setTimeScale(1);
    engine::Runtime::Current().LoadScene(kGameScene);
}

void CanvasController::Register() { engine::TypeRegistry::Register<CanvasController>("CanvasController"); }
