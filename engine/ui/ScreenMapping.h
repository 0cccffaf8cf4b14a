// The projective map from a UI element's local plane to screen pixels (from the bottom-left
// corner), shared by drawing and hit-testing.
#pragma once

#include <array>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"

namespace engine {

// Screen-space elements get an affine map; world-space ones the exact perspective image of their
// plane, built from four projected points.
class ScreenMapping {
public:
    ScreenMapping() = default;  // invalid: maps nothing
    // An affine map: screen = origin + local.x * xAxis + local.y * yAxis.
    static ScreenMapping Affine(Vector2 origin, Vector2 xAxis, Vector2 yAxis);
    // The projective map that takes the square local..local+(side, side) (corners in the
    // order (0,0), (1,0), (1,1), (0,1)) onto the given screen quad.
    static ScreenMapping FromSquare(Vector2 localMin, float side,
                                    const std::array<Vector2, 4>& screen);

    bool valid() const { return valid_; }
    Vector2 Map(Vector2 local) const;
    // Local point under a screen point; false when the map cannot be inverted there.
    bool Unmap(Vector2 screen, Vector2& local) const;
    // Screen pixels per local unit around a local point (geometric mean of both axes).
    float PixelsPerUnit(Vector2 local) const;
    // The screen images of a rectangle's corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> Corners(const Rect& r) const;

private:
    void Finish();              // checks the map and computes the inverse
    std::array<float, 9> m_{};  // row-major 3x3: [X Y W] = m * [x y 1]
    std::array<float, 9> inv_{};
    bool valid_ = false;
};

// True when p lies inside the convex quad (corners in order, either winding).
bool PointInQuad(Vector2 p, const std::array<Vector2, 4>& quad);

}  // namespace engine
