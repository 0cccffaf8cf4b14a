#include "engine/ui/Gui.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/ui/FontCache.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiPainter.h"
#include "engine/ui/UiTextures.h"

namespace engine {

namespace {

float SizeOf(const GuiStyle& s) { return s.fontSize > 0 ? s.fontSize : Gui::defaultFontSize(); }

}  // namespace

float Gui::defaultFontSize() { return defaultPx_; }

void Gui::BeginPass(float w, float h, float px, UiTextures* textures) {
    inPass_ = true;
    textures_ = textures;
    width_ = w;
    height_ = h;
    cursorY_ = 0;
    defaultPx_ = px;
}

Vector2 Gui::CalcSize(std::string_view text, const GuiStyle& style, float maxWidth) {
    float px = SizeOf(style);
    float pad = std::max(style.padding, 0.0f);
    // Padding comes off both sides: a maxWidth of 200 with padding 4 wraps at 192. The minimum of
    // 1 matters because 0 means no wrapping.
    float wrap = style.wordWrap && maxWidth > 0 ? std::max(maxWidth - 2 * pad, 1.0f) : 0;
    Vector2 t = FontCache::Shared().Measure(FontCache::kHouseFace, style.bold, px, text, wrap);
    if (text.empty()) t.y = px;  // an empty label still takes a line
    return {t.x + 2 * pad, t.y + 2 * pad};
}

Rect Gui::Label(std::string_view text, const GuiStyle& style) {
    if (!inPass_) return {};
    Vector2 size = CalcSize(text, style, width_);
    if (style.wordWrap) size.x = width_;
    Rect r(0, cursorY_, size.x, size.y);
    cursorY_ += size.y;
    Label(r, text, style);
    return r;
}

void Gui::Label(const Rect& r, std::string_view text, const GuiStyle& style) {
    if (!inPass_) return;
    ImDrawList* dl = ImGui::GetForegroundDrawList();
    if (style.background) {
        unsigned int gl = textures_ ? textures_->Get(*style.background) : 0;
        if (gl) {  // pixels go up bottom row first: v runs upwards, screen y downwards
            dl->AddImage(ImTextureID(std::intptr_t(gl)), {r.x, r.y}, {r.xMax(), r.yMax()}, {0, 1},
                         {1, 0});
        } else if (Color c = style.background->GetPixel(0, 0); c.a > 0) {
            // No GL (headless draw lists): the first texel stands for the texture.
            dl->AddRectFilled({r.x, r.y}, {r.xMax(), r.yMax()}, UiPainter::PackColor(c));
        }
    } else if (style.backgroundColor.a > 0) {
        dl->AddRectFilled({r.x, r.y}, {r.xMax(), r.yMax()},
                          UiPainter::PackColor(style.backgroundColor));
    }
    if (text.empty() || style.textColor.a <= 0) return;
    float px = SizeOf(style);
    ImFont* font = FontCache::Shared().Get(FontCache::kHouseFace, style.bold, px, text);
    if (!font) return;
    float pad = std::max(style.padding, 0.0f);
    Rect inner(r.x + pad + style.contentOffset.x, r.y + pad + style.contentOffset.y,
               std::max(r.width - 2 * pad, 0.0f), std::max(r.height - 2 * pad, 0.0f));
    auto lines =
        TextLayout::Lines(font, px, text, style.wordWrap ? std::max(inner.width, 1.0f) : 0);
    float ax = TextAnchorX(style.alignment), ay = TextAnchorY(style.alignment);
    float total = float(lines.size()) * px;
    float top = inner.y + (inner.height - total) * (1 - ay);  // top-left origin: y grows down
    // Clipped to the label unless the text was moved out of it on purpose.
    bool clip = style.contentOffset == Vector2();
    if (clip) dl->PushClipRect({r.x, r.y}, {r.xMax(), r.yMax()}, true);
    // Fonts baked after the first atlas sample a page texture of their own.
    dl->PushTextureID(font->ContainerAtlas->TexID);
    ImU32 col = UiPainter::PackColor(style.textColor);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& l = lines[i];
        float x = std::round(inner.x + (inner.width - l.width) * ax);
        float y = std::round(top + float(i) * px);
        dl->AddText(font, px, {x, y}, col, l.text.data(), l.text.data() + l.text.size());
    }
    dl->PopTextureID();
    if (clip) dl->PopClipRect();
}

}  // namespace engine
