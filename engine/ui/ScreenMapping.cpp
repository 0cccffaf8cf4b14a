#include "engine/ui/ScreenMapping.h"

#include <cmath>

namespace engine {

namespace {

// The product applies b first, then a.
std::array<float, 9> Multiply(const std::array<float, 9>& a, const std::array<float, 9>& b) {
    std::array<float, 9> r{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i * 3 + j] = a[i * 3] * b[j] + a[i * 3 + 1] * b[3 + j] + a[i * 3 + 2] * b[6 + j];
    return r;
}

}  // namespace

ScreenMapping ScreenMapping::Affine(Vector2 origin, Vector2 xAxis, Vector2 yAxis) {
    ScreenMapping s;
    // The axes and the origin are the matrix columns; the last row keeps W at 1, so there is no
    // perspective.
    s.m_ = {xAxis.x, yAxis.x, origin.x, xAxis.y, yAxis.y, origin.y, 0, 0, 1};
    s.Finish();
    return s;
}

ScreenMapping ScreenMapping::FromSquare(Vector2 localMin, float side,
                                        const std::array<Vector2, 4>& q) {
    ScreenMapping s;
    if (!(side > 0)) return s;
    // Unit square onto the quad (the classic square-to-quad construction).
    float x0 = q[0].x, y0 = q[0].y, x1 = q[1].x, y1 = q[1].y, x2 = q[2].x, y2 = q[2].y, x3 = q[3].x,
          y3 = q[3].y;
    float dx1 = x1 - x2, dx2 = x3 - x2, dx3 = x0 - x1 + x2 - x3;
    float dy1 = y1 - y2, dy2 = y3 - y2, dy3 = y0 - y1 + y2 - y3;
    std::array<float, 9> sq{};
    if (std::fabs(dx3) < 1e-6f && std::fabs(dy3) < 1e-6f) {
        sq = {x1 - x0, x3 - x0, x0, y1 - y0, y3 - y0, y0, 0, 0, 1};
    } else {
        float den = dx1 * dy2 - dx2 * dy1;
        if (std::fabs(den) < 1e-12f) return s;
        float g = (dx3 * dy2 - dx2 * dy3) / den;
        float h = (dx1 * dy3 - dx3 * dy1) / den;
        sq = {x1 - x0 + g * x1,
              x3 - x0 + h * x3,
              x0,
              y1 - y0 + g * y1,
              y3 - y0 + h * y3,
              y0,
              g,
              h,
              1};
    }
    std::array<float, 9> toUnit = {
        1 / side, 0, -localMin.x / side, 0, 1 / side, -localMin.y / side, 0, 0, 1};
    s.m_ = Multiply(sq, toUnit);
    s.Finish();
    return s;
}

void ScreenMapping::Finish() {
    const auto& m = m_;
    float c00 = m[4] * m[8] - m[5] * m[7];
    float c01 = m[5] * m[6] - m[3] * m[8];
    float c02 = m[3] * m[7] - m[4] * m[6];
    float det = m[0] * c00 + m[1] * c01 + m[2] * c02;
    // A map that squashes the plane to a line or a point (zero scale) shows nothing.
    valid_ = std::isfinite(det) && std::fabs(det) > 1e-12f;
    if (!valid_) return;
    float id = 1 / det;
    inv_ = {c00 * id, (m[2] * m[7] - m[1] * m[8]) * id, (m[1] * m[5] - m[2] * m[4]) * id,
            c01 * id, (m[0] * m[8] - m[2] * m[6]) * id, (m[2] * m[3] - m[0] * m[5]) * id,
            c02 * id, (m[1] * m[6] - m[0] * m[7]) * id, (m[0] * m[4] - m[1] * m[3]) * id};
}

Vector2 ScreenMapping::Map(Vector2 p) const {
    float X = m_[0] * p.x + m_[1] * p.y + m_[2];
    float Y = m_[3] * p.x + m_[4] * p.y + m_[5];
    float W = m_[6] * p.x + m_[7] * p.y + m_[8];
    // Keeps the division finite for points on the map's horizon.
    if (std::fabs(W) < 1e-12f) W = 1e-12f;
    return {X / W, Y / W};
}

// local may be overwritten even when the result is false, so use it only on success.
bool ScreenMapping::Unmap(Vector2 p, Vector2& local) const {
    if (!valid_) return false;
    float X = inv_[0] * p.x + inv_[1] * p.y + inv_[2];
    float Y = inv_[3] * p.x + inv_[4] * p.y + inv_[5];
    float W = inv_[6] * p.x + inv_[7] * p.y + inv_[8];
    if (std::fabs(W) < 1e-12f) return false;
    local = {X / W, Y / W};
    return std::isfinite(local.x) && std::isfinite(local.y);
}

float ScreenMapping::PixelsPerUnit(Vector2 p) const {
    Vector2 o = Map(p);
    float sx = (Map({p.x + 1, p.y}) - o).magnitude();
    float sy = (Map({p.x, p.y + 1}) - o).magnitude();
    // Axis scales of 2 and 8 pixels give 4.
    return std::sqrt(sx * sy);
}

std::array<Vector2, 4> ScreenMapping::Corners(const Rect& r) const {
    return {Map({r.xMin(), r.yMin()}), Map({r.xMin(), r.yMax()}), Map({r.xMax(), r.yMax()}),
            Map({r.xMax(), r.yMin()})};
}

// The point is inside when it lies on the same side of each edge, whichever way the corners wind.
// Crosses within 1e-4 count for neither side, so a point on the border is still inside.
bool PointInQuad(Vector2 p, const std::array<Vector2, 4>& q) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        Vector2 a = q[size_t(i)], b = q[size_t((i + 1) % 4)];
        float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        if (cross > 1e-4f) pos = true;
        if (cross < -1e-4f) neg = true;
        if (pos && neg) return false;
    }
    return pos || neg;  // a quad squashed to a point holds nothing
}

}  // namespace engine
