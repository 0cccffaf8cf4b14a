#include "game/demo/DemoTypes.h"

#include "game/demo/DemoPlayState.h"
#include "game/demo/UiDemoCounter.h"

void RegisterDemoTypes() {
    UiDemoCounter::Register();
    DemoPlayState::Register();
}
