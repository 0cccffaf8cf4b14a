// A drop shadow under the Text (or Image) on the same object: the same shape again, offset
// and in the effect colour, drawn first. With an outline width the shape is also drawn at eight
// points around it, so text stays readable over any part of the scene.
#pragma once

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Shadow : public Component {
public:
    static void Register();  // its fields, for content

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};  // canvas units
    bool useGraphicAlpha = true;    // the shadow fades with its graphic
    float outlineWidth = 0;         // canvas units; 0: no outline
};

}  // namespace engine
