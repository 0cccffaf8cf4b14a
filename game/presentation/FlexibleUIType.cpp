#include "game/presentation/FlexibleUIType.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

void FlexibleUIType::Awake() { OnSkinUI(); }

void FlexibleUIType::OnSkinUI() {
    if (!skinData || !skinData->isUpdate) return;
    const auto& colors = skinData->colors;
    const auto& fonts = skinData->fonts;
    if (colors.empty() || fonts.empty()) {
        engine::Log::Error("FlexibleUIType on '" + gameObject()->name() + "': the palette's " +
                           (colors.empty() ? "colors" : "fonts") + " list is empty");
        return;
    }
    Color color =
        colorIdx >= 0 && size_t(colorIdx) < colors.size() ? colors[size_t(colorIdx)] : colors[0];
    const std::string& font =
        fontIdx >= 0 && size_t(fontIdx) < fonts.size() ? fonts[size_t(fontIdx)] : fonts[0];

    auto textColor = [&](engine::Text* t) {
        Color c = color;
        if (isAplha) c.a = t->color.a;
        t->color = c;
    };
    switch (type) {
        case UIType::Image:
            if (auto* img = GetComponent<engine::Image>()) img->color = color;
            break;
        case UIType::Text:
            if (auto* t = GetComponent<engine::Text>()) {
                textColor(t);
                t->font = font;
            }
            break;
        case UIType::Shadow:
            if (auto* s = GetComponent<engine::Shadow>()) s->effectColor = color;
            break;
        case UIType::TextColor:
            if (auto* t = GetComponent<engine::Text>()) textColor(t);
            break;
        case UIType::TextFont:
            if (auto* t = GetComponent<engine::Text>()) t->font = font;
            break;
    }
}

void FlexibleUIType::Register() {
    engine::TypeRegistry::Register<FlexibleUIType>("FlexibleUIType")
        .Base<FlexibleUI>()
        .Field("type", &FlexibleUIType::type)
        .Field("colorIdx", &FlexibleUIType::colorIdx)
        .Field("fontIdx", &FlexibleUIType::fontIdx)
        .Field("isAplha", &FlexibleUIType::isAplha);
}
