// Immediate-mode helpers for the ImGui pass (OnImGui): styled labels drawn over everything, in
// pixels from the top-left corner of the screen.
#pragma once

#include <string_view>

#include "engine/math/Vector2.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/Rect.h"

namespace engine {

class UiTextures;

// Auto-placed labels stack downwards from the top-left corner, one under the other, starting
// afresh every frame. Outside the pass these calls draw nothing. Plain Dear ImGui calls work
// in the pass too.
class Gui {
public:
    static bool inPass() { return inPass_; }
    // At the layout cursor: as wide as the screen when wrapping, else as wide as the text.
    // Returns the rectangle used (top-left origin).
    static Rect Label(std::string_view text, const GuiStyle& style);
    static void Label(const Rect& rect, std::string_view text, const GuiStyle& style);
    // The size a label needs (padding included); maxWidth limits it when wrapping.
    static Vector2 CalcSize(std::string_view text, const GuiStyle& style, float maxWidth = 0);
    static float defaultFontSize();  // pixels

private:
    friend class UiSystem;
    // textures: where style backgrounds get their GL textures; null when nothing is shown.
    static void BeginPass(float screenWidth, float screenHeight, float defaultFontPx,
                          UiTextures* textures);
    static void EndPass() {
        inPass_ = false;
        textures_ = nullptr;
    }
    static inline bool inPass_ = false;
    static inline UiTextures* textures_ = nullptr;
    static inline float width_ = 0, height_ = 0, cursorY_ = 0, defaultPx_ = 16;
};

}  // namespace engine
