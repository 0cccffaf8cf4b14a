// The floating money text where coins were earned or spent ("+$120", "-$30"). The first one
// rises 3 units and fades over lifeTime; texts that appear meanwhile fly into it and add up.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/base/MB.h"
#include "toolkit/Types.h"

namespace engine {
class Shadow;
class Text;
}  // namespace engine

class FadeText : public MB {
public:
    static void Register();  // its fields, for content

    int amount = 0;          // + income, - spending; set before the first frame
    float lifeTime = 1;      // seconds left of the fade; merges add to it
    float destroyDelay = 1;  // seconds the faded text stays before it is removed; below 0: kept
    engine::Ref<engine::Shadow> shadow;
    engine::Ref<engine::Text> text;

    // The one text rising now; every new text merges into it while it is set.
    static inline engine::Ref<FadeText> sumText;

    void Start() override;
    void WriteText();
    static std::string AmountText(int amount);  // 120 -> "+$120", -30 -> "-$30", 0 -> "-$0"
    static float Opacity(float x);              // 3x² - 2x³ on 0..1, 1 above

private:
    engine::Routine Fade();
    engine::Routine Merge(engine::Ref<FadeText> target);
};
