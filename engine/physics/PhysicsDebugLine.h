// A coloured line segment in world space: what the physics debug view asks the renderer to draw.
#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

struct PhysicsDebugLine {
    Vector3 from;
    Vector3 to;
    Color color;
};

}  // namespace engine
