#include "engine/ui/UiGeometry.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Scalar.h"

namespace engine {

namespace {

constexpr float kTwoPi = 2 * kPi;

void Arc(std::vector<Vector2>& out, Vector2 c, float rx, float ry, float from, float to,
         int segments) {
    for (int i = 0; i <= segments; ++i) {
        float a = from + (to - from) * float(i) / float(segments);
        out.push_back({c.x + std::cos(a) * rx, c.y + std::sin(a) * ry});
    }
}

// Keeps the side of the line where dot(p, n) <= d.
std::vector<Vector2> ClipHalfPlane(const std::vector<Vector2>& poly, Vector2 n, float d) {
    std::vector<Vector2> out;
    size_t count = poly.size();
    for (size_t i = 0; i < count; ++i) {
        Vector2 a = poly[i], b = poly[(i + 1) % count];
        float da = Vector2::Dot(a, n) - d, db = Vector2::Dot(b, n) - d;
        if (da <= 0) out.push_back(a);
        // Strict signs add a crossing only when the ends lie on opposite sides, so a vertex
        // exactly on the line is not doubled. With da = -1 and db = 3 the cut is a quarter of the
        // way along.
        if ((da < 0 && db > 0) || (da > 0 && db < 0)) out.push_back(a + (b - a) * (da / (da - db)));
    }
    return out;
}

// Where a ray from the origin leaves a convex polygon that holds the origin.
Vector2 RayExit(const std::vector<Vector2>& poly, Vector2 dir) {
    float best = 0;
    size_t count = poly.size();
    for (size_t i = 0; i < count; ++i) {
        Vector2 a = poly[i], e = poly[(i + 1) % count] - a;
        float den = dir.x * e.y - dir.y * e.x;
        if (std::fabs(den) < 1e-9f) continue;
        float t = (a.x * e.y - a.y * e.x) / den;      // along the ray
        float s = (a.x * dir.y - a.y * dir.x) / den;  // along the edge
        if (s >= -1e-5f && s <= 1 + 1e-5f && t > best) best = t;
    }
    return dir * best;
}

// Splits a convex polygon along the line through a and b: out gets the side the line's normal
// (b - a rotated a quarter turn clockwise, scaled by sign) points to. A cut point is computed once
// and given to both sides; on an axis-aligned line it is put exactly on it.
void SplitAlong(const std::vector<Vector2>& poly, Vector2 a, Vector2 b, float sign,
                std::vector<Vector2>& out, std::vector<Vector2>& in) {
    out.clear();
    in.clear();
    Vector2 e = b - a;
    Vector2 n(e.y * sign, -e.x * sign);
    float d = Vector2::Dot(n, a);
    size_t count = poly.size();
    for (size_t i = 0; i < count; ++i) {
        Vector2 p = poly[i], q = poly[(i + 1) % count];
        float sp = Vector2::Dot(p, n) - d, sq = Vector2::Dot(q, n) - d;
        if (sp > 0) out.push_back(p);
        if (sp < 0) in.push_back(p);
        if (sp == 0) {
            out.push_back(p);
            in.push_back(p);
        }
        if ((sp < 0 && sq > 0) || (sp > 0 && sq < 0)) {
            Vector2 x = p + (q - p) * (sp / (sp - sq));
            if (e.y == 0) x.y = a.y;
            if (e.x == 0) x.x = a.x;
            out.push_back(x);
            in.push_back(x);
        }
    }
}

float SignedArea(const std::vector<Vector2>& poly) {
    float area = 0;
    for (size_t i = 0, n = poly.size(); i < n; ++i) {
        Vector2 p = poly[i], q = poly[(i + 1) % n];
        area += p.x * q.y - q.x * p.y;
    }
    return area * 0.5f;
}

}  // namespace

std::vector<Vector2> UiGeometry::ShapeOutline(const Rect& r, SpriteShape shape,
                                              float cornerRadius) {
    std::vector<Vector2> out;
    float w = std::fabs(r.width), h = std::fabs(r.height);
    float radius = std::min({cornerRadius, w * 0.5f, h * 0.5f});
    if (shape == SpriteShape::Ellipse) {
        out.reserve(48);
        Vector2 c = r.center();
        for (int i = 0; i < 48; ++i) {
            float a = kTwoPi * float(i) / 48;
            out.push_back(
                {c.x + std::cos(a) * r.width * 0.5f, c.y + std::sin(a) * r.height * 0.5f});
        }
        return out;
    }
    if (shape == SpriteShape::RoundedRectangle && radius > 0) {
        const int seg = radius * 2 > 24 ? 8 : 5;
        Arc(out, {r.xMax() - radius, r.yMin() + radius}, radius, radius, -kPi / 2, 0, seg);
        Arc(out, {r.xMax() - radius, r.yMax() - radius}, radius, radius, 0, kPi / 2, seg);
        Arc(out, {r.xMin() + radius, r.yMax() - radius}, radius, radius, kPi / 2, kPi, seg);
        Arc(out, {r.xMin() + radius, r.yMin() + radius}, radius, radius, kPi, kPi * 1.5f, seg);
        return out;
    }
    return {{r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}};
}

std::vector<Vector2> UiGeometry::FilledOutline(const std::vector<Vector2>& outline, const Rect& r,
                                               FillMethod method, int origin, float amount,
                                               bool clockwise) {
    if (!(amount > 0) || outline.size() < 3) return {};
    if (amount >= 1) return outline;
    if (method == FillMethod::Horizontal) {
        if (origin == 1) return ClipHalfPlane(outline, {-1, 0}, -(r.xMax() - r.width * amount));
        return ClipHalfPlane(outline, {1, 0}, r.xMin() + r.width * amount);
    }
    if (method == FillMethod::Vertical) {
        if (origin == 1) return ClipHalfPlane(outline, {0, -1}, -(r.yMax() - r.height * amount));
        return ClipHalfPlane(outline, {0, 1}, r.yMin() + r.height * amount);
    }
    // Radial: work in the frame where the rectangle is the square [-1, 1]^2, so a quarter of
    // the amount always reaches the next corner direction whatever the aspect.
    Vector2 c = r.center();
    float hx = r.width * 0.5f, hy = r.height * 0.5f;
    if (std::fabs(hx) < 1e-9f || std::fabs(hy) < 1e-9f) return {};
    std::vector<Vector2> n;
    n.reserve(outline.size());
    for (Vector2 p : outline) n.push_back({(p.x - c.x) / hx, (p.y - c.y) / hy});
    static const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float start = starts[std::clamp(origin, 0, 3)];
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = kTwoPi * amount;

    struct Along {
        float t;
        Vector2 p;
    };
    std::vector<Along> inside;
    for (Vector2 p : n) {
        float t = std::fmod((std::atan2(p.y, p.x) - start) * dir, kTwoPi);
        if (t < 0) t += kTwoPi;
        if (t > 1e-6f && t < sweep) inside.push_back({t, p});
    }
    std::sort(inside.begin(), inside.end(),
              [](const Along& a, const Along& b) { return a.t < b.t; });
    auto toLocal = [&](Vector2 q) { return Vector2(c.x + q.x * hx, c.y + q.y * hy); };
    std::vector<Vector2> fan;
    fan.reserve(inside.size() + 3);
    fan.push_back(c);
    fan.push_back(toLocal(RayExit(n, {std::cos(start), std::sin(start)})));
    for (const Along& a : inside) fan.push_back(toLocal(a.p));
    float end = start + dir * sweep;
    fan.push_back(toLocal(RayExit(n, {std::cos(end), std::sin(end)})));
    return fan;
}

UiGeometry::ConvexSplit UiGeometry::SplitByConvex(const std::vector<Vector2>& a,
                                                  const std::vector<Vector2>& b) {
    ConvexSplit split;
    if (a.size() < 3) return split;
    split.inside = a;
    const float wind = SignedArea(b);
    if (b.size() < 3 || wind == 0) {
        split.outside.push_back(a);
        split.inside.clear();
        return split;
    }
    // Wholly outside one edge: one piece, nothing hidden.
    for (size_t i = 0, n = b.size(); i < n; ++i) {
        Vector2 e = b[(i + 1) % n] - b[i];
        Vector2 normal = wind > 0 ? Vector2(e.y, -e.x) : Vector2(-e.y, e.x);
        bool apart = e != Vector2{};
        for (Vector2 p : a) apart = apart && Vector2::Dot(p - b[i], normal) >= 0;
        if (apart) {
            split.outside.push_back(a);
            split.inside.clear();
            return split;
        }
    }
    // A piece thinner than this is a rounding sliver along a shared edge, not a part of a.
    const float sliver = std::fabs(SignedArea(a)) * 1e-8f;
    std::vector<Vector2> out, in;
    // Outside edge i and inside edges 0..i-1: what stays inside every edge is the overlap.
    for (size_t i = 0, n = b.size(); i < n && split.inside.size() >= 3; ++i) {
        Vector2 p = b[i], q = b[(i + 1) % n];
        if (p == q) continue;
        SplitAlong(split.inside, p, q, wind > 0 ? 1.0f : -1.0f, out, in);
        if (out.size() >= 3 && std::fabs(SignedArea(out)) > sliver) split.outside.push_back(out);
        split.inside.swap(in);
    }
    if (split.inside.size() < 3 || std::fabs(SignedArea(split.inside)) <= sliver)
        split.inside.clear();
    return split;
}

float UiGeometry::FanArea(const std::vector<Vector2>& fan) {
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        Vector2 a = fan[i] - fan[0], b = fan[i + 1] - fan[0];
        // Each triangle counts as positive, so clockwise fans measure the same as
        // counter-clockwise ones.
        area += std::fabs(a.x * b.y - a.y * b.x) * 0.5f;
    }
    return area;
}

}  // namespace engine
