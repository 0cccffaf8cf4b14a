// A text label in the element's rectangle: colour, size in canvas units, alignment, word
// wrapping and the bold or regular DejaVu face.
#pragma once

#include <string>

#include "engine/math/Vector2.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// Text that does not fit spills over the rectangle's edges rather than being cut.
class Text : public Graphic {
public:
    Text() { raycastTarget = false; }  // labels do not swallow the pointer unless asked to
    static void Register();            // its fields, for content

    std::string text;
    float fontSize = 36;  // canvas units (1080-wide reference: about 2 % of the width)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;  // break lines at the rectangle's width
    bool bold = true;
    std::string font = "DejaVuSans";  // face name; bold picks its -Bold file

    // Size the text needs, in canvas units: on one line per hard break, and at the rectangle's
    // width when wrapping.
    float preferredWidth() const;
    float preferredHeight() const;

    void Paint(UiPainter& painter) const override;
};

}  // namespace engine
