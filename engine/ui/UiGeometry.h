// The shapes images are made of: outlines of the sprite shapes and the part of an outline an
// image's fill keeps, in a rectangle's local frame.
#pragma once

#include <vector>

#include "engine/math/Vector2.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class FillMethod { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top;
// Radial360 0 bottom, 1 right, 2 top, 3 left.

// Polygons are drawn as a fan from their first point.
struct UiGeometry {
    // A convex outline, counter-clockwise.
    static std::vector<Vector2> ShapeOutline(const Rect& r, SpriteShape shape, float cornerRadius);
    // The part of a convex outline (of rectangle r) that a fill keeps; empty for nothing.
    // Linear fills give a convex polygon; the radial fill a fan around the rectangle's centre
    // (its first point), swept in the rectangle's normalised frame like a clock hand.
    static std::vector<Vector2> FilledOutline(const std::vector<Vector2>& outline, const Rect& r,
                                              FillMethod method, int origin, float amount,
                                              bool clockwise);
    static float FanArea(const std::vector<Vector2>& fan);  // area of the fan from the first point

    // Convex polygon a cut by the edges of convex polygon b (either winding): the convex pieces
    // of a outside b, and what is left inside b (empty when they do not meet). Each cut is shared
    // exactly by the two sides it makes; pieces of no area are dropped.
    struct ConvexSplit {
        std::vector<std::vector<Vector2>> outside;
        std::vector<Vector2> inside;
    };
    static ConvexSplit SplitByConvex(const std::vector<Vector2>& a, const std::vector<Vector2>& b);
};

}  // namespace engine
