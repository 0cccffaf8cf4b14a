// The HUD's countdown label: whole seconds as minutes:seconds (hours are not shown).
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Text;
}

class HudTime : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::Text> txt;

    void Data(float data);                  // seconds; below 0 shows 00:00
    static std::string Format(float data);  // 119.9 -> "01:59", 3725 -> "02:05"
};
