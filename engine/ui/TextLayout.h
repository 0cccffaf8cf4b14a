// Breaking text into lines for a font and size: hard breaks at '\n' and, with a wrap width,
// word wrapping (a word longer than the width is broken where it overflows).
#pragma once

#include <string_view>
#include <vector>

struct ImFont;

namespace engine {

struct TextLayout {
    struct Line {
        std::string_view text;
        float width = 0;  // pixels, trailing spaces not counted
    };
    // Empty text gives no lines.
    static std::vector<Line> Lines(ImFont* font, float pixelSize, std::string_view text,
                                   float wrapWidth);
    static float Width(ImFont* font, float pixelSize, std::string_view text);
};

}  // namespace engine
