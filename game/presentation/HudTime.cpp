#include "game/presentation/HudTime.h"

#include <cmath>
#include <cstdio>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

std::string HudTime::Format(float data) {
    long long s = (long long)std::floor(double(data));
    if (s < 0) s = 0;
    // hh:mm:ss less its first three characters: the label has room for minutes and seconds.
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", s / 3600, (s / 60) % 60, s % 60);
    return std::string(buf).substr(3);
}

void HudTime::Data(float data) {
    if (txt) txt->text = Format(data);
}

void HudTime::Register() { engine::TypeRegistry::Register<HudTime>("HudTime").Field("txt", &HudTime::txt); }
