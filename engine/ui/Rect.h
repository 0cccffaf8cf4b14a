// An axis-aligned rectangle: position of its minimum corner and its size. UI layout uses it
// in a RectTransform's local frame (y up) and in screen pixels from the bottom-left corner.
#pragma once

#include <algorithm>

#include "engine/math/Vector2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), width(w_), height(h_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}
    static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edges included, so a point on a shared border belongs to both rectangles.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool Overlaps(const Rect& o) const {
        return o.xMax() >= xMin() && o.xMin() <= xMax() && o.yMax() >= yMin() && o.yMin() <= yMax();
    }
    // The point at normalised coordinates (0..1 on each axis) inside the rectangle.
    constexpr Vector2 PointAt(Vector2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

}  // namespace engine
