#include "game/presentation/FormatTxt.h"

#include <cstdio>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/base/A.h"

std::string FormatTxt::Number(float data) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(data));
    std::string s = buf;
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

void FormatTxt::Data(float data) {
    if (!txt) return;
    txt->text = A::Format(format, {kKey, Number(data)});
}

void FormatTxt::Register() {
    engine::TypeRegistry::Register<FormatTxt>("FormatTxt").Field("txt", &FormatTxt::txt).Field("format", &FormatTxt::format);
}
