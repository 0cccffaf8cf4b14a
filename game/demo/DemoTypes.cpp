#include "game/demo/DemoTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/demo/UiDemoCounter.h"

using engine::TypeRegistry;

void RegisterDemoTypes() {
    TypeRegistry::Register<UiDemoCounter>("UiDemoCounter")
        .Field("label", &UiDemoCounter::label)
        .Field("fill", &UiDemoCounter::fill)
        .Field("button", &UiDemoCounter::button)
        .Field("nameField", &UiDemoCounter::nameField)
        .Field("goal", &UiDemoCounter::goal);
}
