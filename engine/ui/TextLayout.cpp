#include "engine/ui/TextLayout.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <cfloat>

namespace engine {

float TextLayout::Width(ImFont* font, float px, std::string_view text) {
    if (text.empty()) return 0;
    return font->CalcTextSizeA(px, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

std::vector<TextLayout::Line> TextLayout::Lines(ImFont* font, float px, std::string_view text,
                                                float wrapWidth) {
    std::vector<Line> out;
    if (text.empty() || !font) return out;
    float scale = px / font->FontSize;
    const char* p = text.data();
    const char* end = text.data() + text.size();
    while (true) {
        const char* nl = p;
        while (nl < end && *nl != '\n') ++nl;
        // One hard line [p, nl).
        const char* s = p;
        do {
            const char* e = nl;
            if (wrapWidth > 0 && s < nl) {
                e = font->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
                if (e <= s) {  // not even one character fits: take one anyway
                    unsigned int c;
                    e = s + ImTextCharFromUtf8(&c, s, nl);
                }
            }
            const char* trimmed = e;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\r')) --trimmed;
            std::string_view line(s, size_t(trimmed - s));
            out.push_back({line, Width(font, px, line)});
            s = e;
            while (s < nl && *s == ' ') ++s;  // a wrapped line does not start with blanks
        } while (s < nl);
        if (nl >= end) break;
        p = nl + 1;
    }
    return out;
}

}  // namespace engine
