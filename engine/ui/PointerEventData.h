// What the UI tells a widget about the pointer: where it is and where it went down, in pixels
// from the bottom-left corner of the screen.
#pragma once

#include "engine/math/Vector2.h"

namespace engine {

struct PointerEventData {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 delta;  // since the previous frame
};

}  // namespace engine
