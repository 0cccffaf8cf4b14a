// How an immediate-mode label looks: size, colours, wrapping, alignment, padding.
#pragma once

#include <memory>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/SpriteTexture.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct GuiStyle {
    float fontSize = 0;  // pixels; 0: the immediate pass's default (16 points at the screen's DPI)
    Color textColor = Color::white();
    Color backgroundColor = Color::clear();  // filled behind the label's rectangle
    // When set, stretched over the label's rectangle instead of backgroundColor (a small texture
    // refilled in place is uploaded again on its next draw).
    std::shared_ptr<SpriteTexture> background;
    bool wordWrap = false;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool bold = true;
    float padding = 4;      // pixels between the rectangle's edges and the text
    Vector2 contentOffset;  // pixels the text is moved by (y down), the background stays
};

}  // namespace engine
