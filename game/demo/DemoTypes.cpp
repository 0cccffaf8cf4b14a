/*
 * Passes the demo's registration on to its one component.
 */
#include "game/demo/DemoTypes.h"

#include "game/demo/UiDemoCounter.h"

void RegisterDemoTypes() { UiDemoCounter::Register(); }
