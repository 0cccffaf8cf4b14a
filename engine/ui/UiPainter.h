// Turns UI shapes and text into Dear ImGui draw-list triangles through an element's screen
// mapping, so one code path draws screen-space widgets and world-space panels.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/Rect.h"
#include "engine/ui/ScreenMapping.h"
#include "engine/ui/TextAnchor.h"

struct ImDrawList;
struct ImVec2;

namespace engine {

class FontCache;
class Sprite;
class UiFlatShader;
class UiTextures;

struct TextStyle {
    std::string_view face;
    bool bold = true;
    float fontSize = 36;  // local units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
};

// Geometry is given in the element's local frame (canvas units, y up).
class UiPainter {
public:
    // textures may be null (no GL: textured sprites draw untextured); flat may be null (solid
    // shapes take the backend's program too).
    UiPainter(ImDrawList* list, FontCache& fonts, float screenHeight, UiTextures* textures,
              UiFlatShader* flat = nullptr);
    ~UiPainter() { Finish(); }
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    void SetMapping(const ScreenMapping& m) { map_ = m; }
    const ScreenMapping& mapping() const { return map_; }

    // While set, geometry is offset and every colour replaced (a drop shadow).
    void BeginShadow(Vector2 offset, Color color, bool useGraphicAlpha);
    void EndShadow();
    bool shadowing() const { return shadow_; }

    // A fan from the first point. With a sprite texture, texture coordinates follow uvRect.
    void Polygon(const std::vector<Vector2>& fan, Color c, const Sprite* sprite = nullptr,
                 Rect uvRect = {});
    void FillRect(const Rect& r, Color c);
    // An untextured convex polygon over its own drop shadow (the fan offset, in shadowColor; its
    // alpha times the polygon's when useGraphicAlpha), drawing only the shadow's pixels that can
    // show: where the polygon covers it fully, one colour that blends as both layers would.
    // False (nothing drawn) for a polygon that is not convex.
    bool ShadowedPolygon(const std::vector<Vector2>& fan, Color c, Vector2 offset,
                         Color shadowColor, bool useGraphicAlpha);
    // Text laid out in r; returns the pixel size it was drawn at (0 when too small to see).
    float DrawText(const Rect& r, std::string_view text, const TextStyle& style, Color c);
    // Limits drawing to the screen bounds of a local rectangle (until PopClip).
    void PushClip(const Rect& r);
    void PopClip();

    int trianglesDrawn() const { return triangles_; }
    // Hands the list back to the backend's program; call before the list goes on without us.
    void Finish() { UseFlat(Flat::Off); }

    // A colour clamped to 0..1 and packed as Dear ImGui's ImU32 (the immediate pass uses it too).
    static unsigned int PackColor(Color c);

private:
    // Dear ImGui's anti-aliased fill of a convex polygon (clockwise on screen): the inner
    // polygon, drawn solid, and the outer one its one-pixel fringe fades out to.
    struct Fringed {
        std::vector<ImVec2> inner, outer;
    };
    Fringed Fringe(const std::vector<ImVec2>& pts) const;
    enum class Flat { Off, Blended, Opaque };

    bool Reserve(int vertices);  // false when the draw list is full (16-bit indices)
    Color Final(Color c) const;
    void UseFlat(Flat state);  // solid shapes blended or opaque; Off: text and textures
    // Screen points of a local fan, clockwise on screen; false when it is not convex.
    bool ScreenConvex(const std::vector<Vector2>& fan, Vector2 offset, std::vector<ImVec2>& pts);
    // A solid convex polygon as Dear ImGui draws it; its inside without blending when opaque.
    void SolidConvex(const std::vector<ImVec2>& pts, unsigned int col);
    // A convex piece as a fan around its centre, so every edge is a whole triangle edge.
    void CentredFan(const std::vector<ImVec2>& piece, unsigned int col);
    // The fringe ring, its inner edges split at the given points so it meets the pieces inside
    // it edge to edge.
    void FringeRing(const Fringed& f, unsigned int col, const std::vector<ImVec2>& onInner);

    ImDrawList* list_;
    FontCache& fonts_;
    float screenHeight_;
    UiTextures* textures_;
    UiFlatShader* flat_;
    Flat flatState_ = Flat::Off;
    ScreenMapping map_;
    bool shadow_ = false;
    Vector2 shadowOffset_;
    Color shadowColor_;
    bool shadowUsesAlpha_ = true;
    int triangles_ = 0;
    bool warnedFull_ = false;
};

}  // namespace engine
