#include "game/presentation/HudTime.h"

#include <cmath>
#include <cstdio>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

std::string HudTime::Format(float data) {
    // Whole seconds as hh:mm:ss with the hours left off: the label has room for minutes and
    // seconds. The hours are dropped as a field, so 100 hours and more still read mm:ss.
    double s = std::floor(double(data));
    if (!(s > 0)) s = 0;  // below zero, and NaN
    const long long minutes = (long long)std::fmod(std::floor(s / 60), 60.0);
    const long long seconds = (long long)std::fmod(s, 60.0);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld", minutes, seconds);
    return buf;
}

void HudTime::Data(float data) {
    if (txt) txt->text = Format(data);
}

void HudTime::Register() {
    engine::TypeRegistry::Register<HudTime>("HudTime").Field("txt", &HudTime::txt);
}
