#include "engine/ui/Text.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace engine {

namespace {
// Measuring happens at a fixed pixel size and is scaled back, so it does not depend on the
// screen the text happens to be drawn on.
constexpr float kMeasurePx = 64;
}  // namespace

float Text::preferredWidth() const {
    if (!(fontSize > 0)) return 0;
    return FontCache::Shared().Measure(font, bold, kMeasurePx, text).x * fontSize / kMeasurePx;
}

float Text::preferredHeight() const {
    if (!(fontSize > 0)) return 0;
    float wrapWidth = 0;
    if (wrap)
        if (RectTransform* rt = rectTransform())
            wrapWidth = rt->rect().width * kMeasurePx / fontSize;
    if (wrap && !(wrapWidth > 0)) wrapWidth = 1;
    return FontCache::Shared().Measure(font, bold, kMeasurePx, text, wrapWidth).y * fontSize /
           kMeasurePx;
}

void Text::Paint(UiPainter& painter) const {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Color c = drawColor();
    if (c.a <= 0 && !painter.shadowing()) return;
    painter.DrawText(rt->rect(), text, TextStyle{font, bold, fontSize, alignment, wrap}, c);
}

void Text::Register() {
    TypeRegistry::Register<Text>("Text")
        .Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("bold", &Text::bold)
        .Field("font", &Text::font);
}

}  // namespace engine
