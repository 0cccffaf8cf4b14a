// The six planes of a camera's view volume, for culling boxes that lie wholly outside it.
#pragma once

#include <array>

#include "engine/math/Math.h"

namespace engine {

class Frustum {
public:
    Frustum() = default;
    explicit Frustum(const Matrix4x4& viewProjection);  // GL clip space

    // False only when the box is certainly outside (boxes near a corner may pass).
    bool Intersects(const Bounds& b) const;
    bool Contains(Vector3 p) const;

private:
    std::array<Vector4, 6> planes_{};  // (normal, d): inside where dot(n, p) + d >= 0
};

}  // namespace engine
