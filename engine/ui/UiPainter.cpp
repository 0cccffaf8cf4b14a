#include "engine/ui/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/math/Scalar.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiFlatShader.h"
#include "engine/ui/UiGeometry.h"
#include "engine/ui/UiTextures.h"

namespace engine {

namespace {

constexpr int kMaxVertices = 65535;

// An opaque shape smaller than this (in pixels) keeps blending on: switching the state costs the
// rasterizer more than it saves on a few pixels.
constexpr float kOpaqueMinPixels = 1024;
// A shape smaller than this (in pixels) is drawn over its whole shadow, as two layers.
constexpr float kCutMinPixels = 20000;

std::vector<Vector2> ToVectors(const std::vector<ImVec2>& pts) {
    std::vector<Vector2> out;
    out.reserve(pts.size());
    for (ImVec2 p : pts) out.emplace_back(p.x, p.y);
    return out;
}

// Where p lies along segment ab strictly between its ends (0..1), or -1 when it is not on it.
float AlongSegment(ImVec2 a, ImVec2 b, ImVec2 p) {
    float ex = b.x - a.x, ey = b.y - a.y, px = p.x - a.x, py = p.y - a.y;
    float len2 = ex * ex + ey * ey;
    if (len2 <= 0) return -1;
    float t = (px * ex + py * ey) / len2;
    float off = ex * py - ey * px;  // distance times the length
    if (off * off > 1e-6f * len2 || t <= 1e-6f || t >= 1 - 1e-6f) return -1;
    return t;
}

// The points of others that lie on segment ab, in order from a.
std::vector<ImVec2> PointsOn(ImVec2 a, ImVec2 b, const std::vector<ImVec2>& others) {
    std::vector<std::pair<float, ImVec2>> on;
    // Most points are nowhere near the segment: its box (and AlongSegment's thousandth of a
    // pixel) turns them away before any arithmetic or allocation.
    constexpr float kNear = 1e-3f;
    const float x0 = std::min(a.x, b.x) - kNear, x1 = std::max(a.x, b.x) + kNear;
    const float y0 = std::min(a.y, b.y) - kNear, y1 = std::max(a.y, b.y) + kNear;
    for (ImVec2 p : others) {
        if (p.x < x0 || p.x > x1 || p.y < y0 || p.y > y1) continue;
        if (float t = AlongSegment(a, b, p); t > 0) on.emplace_back(t, p);
    }
    if (on.empty()) return {};
    std::sort(on.begin(), on.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    std::vector<ImVec2> out;
    for (const auto& [t, p] : on)
        if (out.empty() || out.back().x != p.x || out.back().y != p.y) out.push_back(p);
    return out;
}

// A piece with every point of others that lies on one of its edges put into that edge: pieces
// that meet then share whole triangle edges, with no pixel drawn twice or left out between them.
std::vector<ImVec2> WithPointsOnEdges(const std::vector<Vector2>& piece,
                                      const std::vector<ImVec2>& others) {
    std::vector<ImVec2> out;
    for (size_t i = 0, n = piece.size(); i < n; ++i) {
        ImVec2 a(piece[i].x, piece[i].y), b(piece[(i + 1) % n].x, piece[(i + 1) % n].y);
        out.push_back(a);
        for (ImVec2 p : PointsOn(a, b, others)) out.push_back(p);
    }
    return out;
}

// Turns one way only, once around (a fold back on itself turns half a turn more).
bool Convex(const std::vector<ImVec2>& pts) {
    double turned = 0;
    for (size_t i = 0, n = pts.size(); i < n; ++i) {
        ImVec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
        double cross = ux * vy - uy * vx;
        if (cross < -1e-4) return false;
        turned += std::atan2(cross, ux * vx + uy * vy);
    }
    return std::fabs(turned - 2 * kPi) < 1e-3;
}

// One colour that blends over any pixel as the shadow and then the shape over it would, from
// the two packed colours: coverage a + s(1 - a), the shape's colour over the shadow's. The
// rounding of the combined alpha is split evenly over dark and bright pixels beneath.
ImU32 OverShadow(ImU32 shape, ImU32 shadow) {
    auto ch = [](ImU32 c, int shift) { return float((c >> shift) & 0xFF) / 255.0f; };
    float a = ch(shape, IM_COL32_A_SHIFT), s = ch(shadow, IM_COL32_A_SHIFT);
    float both = a + s * (1 - a);
    float stored = std::clamp(std::round(both * 255.0f), 1.0f, 255.0f) / 255.0f;
    ImU32 out = ImU32(stored * 255.0f + 0.5f) << IM_COL32_A_SHIFT;
    for (int shift : {IM_COL32_R_SHIFT, IM_COL32_G_SHIFT, IM_COL32_B_SHIFT}) {
        float premultiplied = a * ch(shape, shift) + (1 - a) * s * ch(shadow, shift);
        float v = (premultiplied + (stored - both) * 0.5f) / stored;
        out |= ImU32(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f) << shift;
    }
    return out;
}

}  // namespace

unsigned int UiPainter::PackColor(Color c) {
    // Red goes in the lowest byte; adding 0.5 rounds, so 0.5 gives 128.
    auto b = [](float v) { return ImU32(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return b(c.r) | (b(c.g) << 8) | (b(c.b) << 16) | (b(c.a) << 24);
}

UiPainter::UiPainter(ImDrawList* list, FontCache& fonts, float screenHeight, UiTextures* textures,
                     UiFlatShader* flat)
    : list_(list), fonts_(fonts), screenHeight_(screenHeight), textures_(textures), flat_(flat) {}

void UiPainter::UseFlat(Flat state) {
    if (!flat_ || !list_ || state == flatState_) return;
    if (state == Flat::Off)
        UiFlatShader::End(list_);
    else
        flat_->Begin(list_, state == Flat::Opaque);
    flatState_ = state;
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
    // Shadow alpha 0.5 under a graphic of alpha 0.5 gives 0.25, so a fading graphic takes its
    // shadow along.
    if (shadowUsesAlpha_) s.a *= c.a;
    return s;
}

bool UiPainter::Reserve(int vertices) {
    if (!list_) return false;
    // Only checks for room and allocates nothing; 16-bit indices could not reach vertices past the
    // limit.
    if (int(list_->_VtxCurrentIdx) + vertices < kMaxVertices) return true;
    if (!warnedFull_) {
        warnedFull_ = true;
        Log::Warning("UI draw list full: some widgets are not drawn this frame");
    }
    return false;
}

bool UiPainter::ScreenConvex(const std::vector<Vector2>& fan, Vector2 offset,
                             std::vector<ImVec2>& pts) {
    int n = int(fan.size());
    pts.resize(size_t(n));
    for (int i = 0; i < n; ++i) {
        Vector2 s = map_.Map(fan[size_t(i)] + offset);
        pts[size_t(i)] = ImVec2(s.x, screenHeight_ - s.y);
    }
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
    if (pos && neg) return false;
    if (area < 0) std::reverse(pts.begin(), pts.end());
    return true;
}

UiPainter::Fringed UiPainter::Fringe(const std::vector<ImVec2>& pts) const {
    // The arithmetic of ImDrawList::AddConvexPolyFilled, so both put a vertex on the same spot.
    const int n = int(pts.size());
    const float aa = list_->_FringeScale;
    std::vector<ImVec2> normals(static_cast<size_t>(n));
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        float dx = pts[size_t(i1)].x - pts[size_t(i0)].x,
              dy = pts[size_t(i1)].y - pts[size_t(i0)].y;
        if (float d2 = dx * dx + dy * dy; d2 > 0.0f) {
            float inv = ImRsqrt(d2);
            dx *= inv;
            dy *= inv;
        }
        normals[size_t(i0)] = ImVec2(dy, -dx);
    }
    Fringed f;
    f.inner.resize(size_t(n));
    f.outer.resize(size_t(n));
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        ImVec2 n0 = normals[size_t(i0)], n1 = normals[size_t(i1)];
        float mx = (n0.x + n1.x) * 0.5f, my = (n0.y + n1.y) * 0.5f;
        if (float d2 = mx * mx + my * my; d2 > 0.000001f) {
            float inv2 = std::min(1.0f / d2, 100.0f);
            mx *= inv2;
            my *= inv2;
        }
        mx *= aa * 0.5f;
        my *= aa * 0.5f;
        ImVec2 p = pts[size_t(i1)];
        f.inner[size_t(i1)] = ImVec2(p.x - mx, p.y - my);
        f.outer[size_t(i1)] = ImVec2(p.x + mx, p.y + my);
    }
    return f;
}

void UiPainter::SolidConvex(const std::vector<ImVec2>& pts, ImU32 col) {
    const int n = int(pts.size());
    const bool opaque = ((col >> IM_COL32_A_SHIFT) & 0xFF) == 0xFF;
    const bool antiAliased = (list_->Flags & ImDrawListFlags_AntiAliasedFill) != 0;
    if (!opaque || !flat_ || !antiAliased ||
        std::fabs(UiGeometry::FanArea(ToVectors(pts))) < kOpaqueMinPixels) {
        UseFlat(Flat::Blended);
        list_->AddConvexPolyFilled(pts.data(), n, col);
        return;
    }
    // The inside as ImGui would fill it, with blending off; its fringe still blends.
    Fringed f = Fringe(pts);
    UseFlat(Flat::Opaque);
    const ImVec2 white = list_->_Data->TexUvWhitePixel;
    list_->PrimReserve((n - 2) * 3, n);
    auto base = ImDrawIdx(list_->_VtxCurrentIdx);
    for (ImVec2 p : f.inner) list_->PrimWriteVtx(p, white, col);
    for (int i = 2; i < n; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(ImDrawIdx(base + i - 1));
        list_->PrimWriteIdx(ImDrawIdx(base + i));
    }
    UseFlat(Flat::Blended);
    FringeRing(f, col, {});
}

void UiPainter::CentredFan(const std::vector<ImVec2>& piece, ImU32 col) {
    const int n = int(piece.size());
    if (n < 3) return;
    ImVec2 centre(0, 0);
    for (ImVec2 p : piece) {
        centre.x += p.x / float(n);
        centre.y += p.y / float(n);
    }
    const ImVec2 white = list_->_Data->TexUvWhitePixel;
    list_->PrimReserve(n * 3, n + 1);
    auto base = ImDrawIdx(list_->_VtxCurrentIdx);
    list_->PrimWriteVtx(centre, white, col);
    for (ImVec2 p : piece) list_->PrimWriteVtx(p, white, col);
    for (int i = 0; i < n; ++i) {
        list_->PrimWriteIdx(base);
        list_->PrimWriteIdx(ImDrawIdx(base + 1 + i));
        list_->PrimWriteIdx(ImDrawIdx(base + 1 + (i + 1) % n));
    }
}

void UiPainter::FringeRing(const Fringed& f, ImU32 col, const std::vector<ImVec2>& onInner) {
    const int n = int(f.inner.size());
    const ImU32 clear = col & ~IM_COL32_A_MASK;
    const ImVec2 white = list_->_Data->TexUvWhitePixel;
    std::vector<std::vector<ImVec2>> splits(static_cast<size_t>(n));
    int extra = 0;
    if (!onInner.empty())
        for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
            splits[size_t(i1)] = PointsOn(f.inner[size_t(i0)], f.inner[size_t(i1)], onInner);
            extra += int(splits[size_t(i1)].size());
        }
    list_->PrimReserve(n * 6 + extra * 3, n * 2 + extra);  // one reservation: it moves the writers
    auto base = ImDrawIdx(list_->_VtxCurrentIdx);
    for (int i = 0; i < n; ++i) {
        list_->PrimWriteVtx(f.inner[size_t(i)], white, col);
        list_->PrimWriteVtx(f.outer[size_t(i)], white, clear);
    }
    for (const auto& split : splits)
        for (ImVec2 p : split) list_->PrimWriteVtx(p, white, col);
    auto inner = [base](int i) { return ImDrawIdx(base + 2 * i); };
    auto outer = [base](int i) { return ImDrawIdx(base + 2 * i + 1); };
    auto next = ImDrawIdx(base + 2 * n);  // the first split point
    for (int i0 = n - 1, i1 = 0; i1 < n; i0 = i1++) {
        // The triangles ImGui makes for this edge; the one along the inner edge is fanned from
        // the outer corner through the points that split that edge.
        ImDrawIdx previous = inner(i0);
        for (size_t k = 0; k <= splits[size_t(i1)].size(); ++k) {
            ImDrawIdx to = k < splits[size_t(i1)].size() ? next++ : inner(i1);
            list_->PrimWriteIdx(to);
            list_->PrimWriteIdx(previous);
            list_->PrimWriteIdx(outer(i0));
            previous = to;
        }
        list_->PrimWriteIdx(outer(i0));
        list_->PrimWriteIdx(outer(i1));
        list_->PrimWriteIdx(inner(i1));
    }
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

    std::vector<ImVec2> pts;
    const bool convex = ScreenConvex(fan, shadow_ ? shadowOffset_ : Vector2{}, pts);
    triangles_ += n - 2;
    if (!glName && convex) {
        SolidConvex(pts, col);
        return;
    }
    if (convex) {
        // Texture coordinates follow the fan's own order.
        pts.clear();
        for (Vector2 p : fan) {
            Vector2 s = map_.Map(shadow_ ? p + shadowOffset_ : p);
            pts.emplace_back(s.x, screenHeight_ - s.y);
        }
    }
    UseFlat(glName ? Flat::Off : Flat::Blended);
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

bool UiPainter::ShadowedPolygon(const std::vector<Vector2>& fan, Color c, Vector2 offset,
                                Color shadowColor, bool useGraphicAlpha) {
    if (fan.size() < 3 || !map_.valid()) return true;  // nothing to draw, shadowed or not
    if (!list_ || shadow_ || !(list_->Flags & ImDrawListFlags_AntiAliasedFill)) return false;
    std::vector<ImVec2> body, shade;
    if (!ScreenConvex(fan, {}, body) || !ScreenConvex(fan, offset, shade)) return false;
    // Cutting costs the frame's own time, every frame: it pays only where a shadow hides many
    // pixels (a panel), not under a row or a chip.
    if (std::fabs(UiGeometry::FanArea(ToVectors(body))) < kCutMinPixels) return false;
    Color s = shadowColor;
    if (useGraphicAlpha) s.a *= c.a;
    const ImU32 bodyCol = PackColor(c), shadeCol = PackColor(s);
    const int bodyAlpha = int((bodyCol >> IM_COL32_A_SHIFT) & 0xFF);
    const int shadeAlpha = int((shadeCol >> IM_COL32_A_SHIFT) & 0xFF);
    const int n = int(fan.size());
    if (!Reserve(3 * n)) return true;
    triangles_ += 2 * (n - 2);  // as many as the two layers it stands for
    if (shadeAlpha == 0 || bodyAlpha == 0) {
        // One of the layers changes no pixel.
        if (shadeAlpha != 0) {
            UseFlat(Flat::Blended);
            list_->AddConvexPolyFilled(shade.data(), n, shadeCol);
        }
        if (bodyAlpha != 0) SolidConvex(body, bodyCol);
        return true;
    }
    const Fringed bodyEdge = Fringe(body), shadeEdge = Fringe(shade);
    // A repeated point of the outline (a pill's round ends meet in one) folds ImGui's inner
    // polygon back on itself: such a shape is drawn as two layers.
    if (!Convex(bodyEdge.inner) || !Convex(shadeEdge.inner)) return false;
    const auto shadeCut =
        UiGeometry::SplitByConvex(ToVectors(shadeEdge.inner), ToVectors(bodyEdge.inner));
    UiGeometry::ConvexSplit bodyCut;
    if (bodyAlpha < 0xFF)
        bodyCut = UiGeometry::SplitByConvex(ToVectors(bodyEdge.inner), ToVectors(shadeEdge.inner));

    std::vector<ImVec2> shadePoints, bodyPoints;
    int vertices = 4 * n;
    for (const auto& piece : shadeCut.outside)
        for (Vector2 p : piece) shadePoints.emplace_back(p.x, p.y);
    auto addBody = [&](const std::vector<Vector2>& piece) {
        for (Vector2 p : piece) bodyPoints.emplace_back(p.x, p.y);
    };
    for (const auto& piece : bodyCut.outside) addBody(piece);
    addBody(bodyCut.inside);
    vertices += 3 * int(shadePoints.size() + bodyPoints.size()) + 2 * n;
    if (!Reserve(vertices)) return true;

    // The shadow where the shape's solid inside does not cover it, and its whole fringe.
    UseFlat(Flat::Blended);
    for (const auto& piece : shadeCut.outside)
        CentredFan(WithPointsOnEdges(piece, shadePoints), shadeCol);
    FringeRing(shadeEdge, shadeCol, shadePoints);
    if (bodyAlpha == 0xFF) {
        SolidConvex(body, bodyCol);  // covers the rest of the shadow
        return true;
    }
    // A translucent shape: over the shadow's solid part in the colour of both, elsewhere its own.
    for (const auto& piece : bodyCut.outside)
        CentredFan(WithPointsOnEdges(piece, bodyPoints), bodyCol);
    if (!bodyCut.inside.empty())
        CentredFan(WithPointsOnEdges(bodyCut.inside, bodyPoints), OverShadow(bodyCol, shadeCol));
    FringeRing(bodyEdge, bodyCol, bodyPoints);
    return true;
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
    UseFlat(Flat::Off);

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
    // Without valid corners the clip is empty; it is still pushed so PopClip has something to
    // remove.
    if (lo.x > hi.x) lo = hi = {};
    list_->PushClipRect({lo.x, screenHeight_ - hi.y}, {hi.x, screenHeight_ - lo.y}, true);
}

void UiPainter::PopClip() {
    if (list_) list_->PopClipRect();
}

}  // namespace engine
