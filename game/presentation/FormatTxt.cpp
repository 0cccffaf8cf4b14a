#include "game/presentation/FormatTxt.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"

std::string FormatTxt::Number(float data) { return A::Number(data); }

void FormatTxt::Data(float data) {
    if (!txt) return;
    txt->text = A::Format(format, {kKey, Number(data)});
}

void FormatTxt::Register() {
    engine::TypeRegistry::Register<FormatTxt>("FormatTxt")
        .Field("txt", &FormatTxt::txt)
        .Field("format", &FormatTxt::format);
}
