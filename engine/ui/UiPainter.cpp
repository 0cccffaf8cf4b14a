#include "engine/ui/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFlatShader.h"
#include "engine/ui/UiTextures.h"

namespace engine {

namespace {

constexpr int kMaxVertices = 65535;

}  // namespace

unsigned int UiPainter::PackColor(Color c) {
    auto b = [](float v) { return ImU32(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

UiPainter::UiPainter(ImDrawList* list, FontCache& fonts, float screenHeight, UiTextures* textures,
                     UiFlatShader* flat)
    : list_(list), fonts_(fonts), screenHeight_(screenHeight), textures_(textures), flat_(flat) {}

void UiPainter::UseFlat(bool on) {
    if (!flat_ || !list_ || on == flatOn_) return;
    if (on)
        flat_->Begin(list_);
    else
        UiFlatShader::End(list_);
    flatOn_ = on;
}

void UiPainter::BeginShadow(Vector2 offset, Color color, bool useGraphicAlpha) {
    shadow_ = true;
    shadowOffset_ = offset;
    shadowColor_ = color;
    shadowUsesAlpha_ = useGraphicAlpha;
}

void UiPainter::EndShadow() { shadow_ = false; }

Color UiPainter::Final(Color c) const {
    if (!shadow_) return c;
    Color s = shadowColor_;
    if (shadowUsesAlpha_) s.a *= c.a;
    return s;
}

bool UiPainter::Reserve(int vertices) {
    if (!list_) return false;
    if (int(list_->_VtxCurrentIdx) + vertices < kMaxVertices) return true;
    if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning("UI draw list full: some widgets are not drawn this frame");
    }
    return false;
}

void UiPainter::Polygon(const std::vector<Vector2>& fan, Color c, const Sprite* sprite,
                        Rect uvRect) {
    if (fan.size() < 3 || !map_.valid()) return;
    int n = int(fan.size());
    if (!Reserve(3 * n)) return;
    c = Final(c);
    ImU32 col = PackColor(c);
    const SpriteTexture* tex = sprite && !shadow_ ? sprite->texture.get() : nullptr;
    unsigned int glName = tex && textures_ ? textures_->Get(*tex) : 0;

    std::vector<ImVec2> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        Vector2 s = map_.Map(shadow_ ? fan[size_t(i)] + shadowOffset_ : fan[size_t(i)]);
        pts[size_t(i)] = ImVec2(s.x, screenHeight_ - s.y);
    }
    triangles_ += n - 2;
    UseFlat(!glName);
    if (!glName) {
        // Convex outlines get ImGui's anti-aliased edge; it wants them clockwise on screen.
        float area = 0;
        bool pos = false, neg = false;
        for (int i = 0; i < n; ++i) {
            ImVec2 a = pts[size_t(i)], b = pts[size_t((i + 1) % n)], d = pts[size_t((i + 2) % n)];
            area += a.x * b.y - b.x * a.y;
            float turn = (b.x - a.x) * (d.y - b.y) - (b.y - a.y) * (d.x - b.x);
            if (turn > 1e-3f) pos = true;
            if (turn < -1e-3f) neg = true;
        }
        if (!(pos && neg)) {
            if (area < 0) std::reverse(pts.begin(), pts.end());
            list_->AddConvexPolyFilled(pts.data(), n, col);
            return;
        }
    }
    if (glName) list_->PushTextureID(ImTextureID(std::intptr_t(glName)));
    ImVec2 white = list_->_Data->TexUvWhitePixel;
    list_->PrimReserve((n - 2) * 3, n);
    auto base = ImDrawIdx(list_->_VtxCurrentIdx);
    for (int i = 0; i < n; ++i) {
        Vector2 p = fan[size_t(i)];
        ImVec2 uv = white;
        if (glName && uvRect.width != 0 && uvRect.height != 0) {
            // Pixels are uploaded bottom row first, so v grows upwards like local y.
            float fx = (p.x - uvRect.x) / uvRect.width, fy = (p.y - uvRect.y) / uvRect.height;
            const Rect& tr = sprite->textureRect;
            uv = {(tr.x + fx * tr.width) / float(tex->width()),
                  (tr.y + fy * tr.height) / float(tex->height())};
        }
        list_->PrimWriteVtx(pts[size_t(i)], uv, col);
    }
    for (int i = 1; i + 1 < n; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(ImDrawIdx(base + i));
        list_->PrimWriteIdx(ImDrawIdx(base + i + 1));
    }
    if (glName) list_->PopTextureID();
}

void UiPainter::FillRect(const Rect& r, Color c) {
    Polygon(
        {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}},
        c);
}

float UiPainter::DrawText(const Rect& r, std::string_view text, const TextStyle& style, Color c) {
    if (!map_.valid() || text.empty() || !(style.fontSize > 0)) return 0;
    float pps = map_.PixelsPerUnit(r.center());
    float px = style.fontSize * pps;
    if (!(px >= 1) || !std::isfinite(px)) return 0;
    ImFont* font = fonts_.Get(style.face, style.bold, px, text);
    if (!font || !list_) return px;
    if (!Reserve(int(text.size()) * 4)) return px;
    UseFlat(false);

    auto lines = TextLayout::Lines(font, px, text, style.wrap ? std::max(r.width * pps, 1.0f) : 0);
    float ax = TextAnchorX(style.alignment), ay = TextAnchorY(style.alignment);
    float total = float(lines.size()) * px / pps;
    float top = r.yMin() + r.height * ay + total * (1 - ay);
    Vector2 off = shadow_ ? shadowOffset_ : Vector2{};
    ImU32 col = PackColor(Final(c));
    const ImVec4 everywhere(-1e6f, -1e6f, 1e6f, 1e6f);
    // A font baked after the first atlas lives on a page of its own, with its own texture.
    const ImTextureID texture = font->ContainerAtlas->TexID;
    const bool ownTexture = texture != list_->_CmdHeader.TextureId;
    if (ownTexture) list_->PushTextureID(texture);
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto& line = lines[i];
        if (line.text.empty()) continue;
        Vector2 origin(r.xMin() + (r.width - line.width / pps) * ax + off.x,
                       top - float(i) * px / pps + off.y);
        // Snap each line to whole pixels so screen-space text stays crisp.
        Vector2 o = map_.Map(origin);
        Vector2 snap(std::round(o.x) - o.x, std::round(o.y) - o.y);
        int v0 = list_->VtxBuffer.Size;
        font->RenderText(list_, px, ImVec2(0, 0), col, everywhere, line.text.data(),
                         line.text.data() + line.text.size());
        for (int v = v0; v < list_->VtxBuffer.Size; ++v) {
            ImDrawVert& vert = list_->VtxBuffer[v];
            Vector2 local(origin.x + vert.pos.x / pps, origin.y - vert.pos.y / pps);
            Vector2 s = map_.Map(local) + snap;
            vert.pos = ImVec2(s.x, screenHeight_ - s.y);
        }
        triangles_ += (list_->VtxBuffer.Size - v0) / 2;
    }
    if (ownTexture) list_->PopTextureID();
    return px;
}

void UiPainter::PushClip(const Rect& r) {
    if (!list_) return;
    Vector2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    if (map_.valid())
        for (Vector2 p : map_.Corners(r)) {
            lo = Vector2::Min(lo, p);
            hi = Vector2::Max(hi, p);
        }
    if (lo.x > hi.x) lo = hi = {};
    list_->PushClipRect({lo.x, screenHeight_ - hi.y}, {hi.x, screenHeight_ - lo.y}, true);
}

void UiPainter::PopClip() {
    if (list_) list_->PopClipRect();
}

}  // namespace engine
