// An axis-aligned box given by its centre and half size.
#pragma once

#include <algorithm>

#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"

namespace engine {

// Corners are computed from center and extents on demand. The tests expect extents that are not
// negative; otherwise min() exceeds max().
struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size

    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // The centre is derived from the new extents, so they must be set first. Corners 0 and 4 on an
    // axis give extent 2 and centre 2.
    void SetMinMax(Vector3 mn, Vector3 mx) {
        extents = (mx - mn) * 0.5f;
        center = mn + extents;
    }
    bool Contains(Vector3 p) const {  // faces included
        Vector3 a = min(), b = max();
        return p.x >= a.x && p.x <= b.x && p.y >= a.y && p.y <= b.y && p.z >= a.z && p.z <= b.z;
    }
    // Boxes that only touch count as intersecting.
    bool Intersects(const Bounds& o) const {
        Vector3 a = min(), b = max(), c = o.min(), d = o.max();
        return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& o) {
        SetMinMax(Vector3::Min(min(), o.min()), Vector3::Max(max(), o.max()));
    }
    // amount is added to the whole size, half on either side: 2 moves each face out by 1. A
    // negative amount shrinks the box.
    void Expand(float amount) { extents += Vector3::one() * (amount * 0.5f); }
    // A point inside the box is returned unchanged.
    Vector3 ClosestPoint(Vector3 p) const {
        Vector3 a = min(), b = max();
        return {std::clamp(p.x, a.x, b.x), std::clamp(p.y, a.y, b.y), std::clamp(p.z, a.z, b.z)};
    }
    // Distance along the ray to the box (0 when the origin is inside); false when missed.
    bool IntersectRay(const Ray& ray, float& distance) const;
    friend bool operator==(const Bounds& x, const Bounds& y) {
        return x.center == y.center && x.extents == y.extents;
    }
};

// Clips the ray against the pair of faces on each axis and keeps the overlap of the three
// intervals. The result is in multiples of the direction's length: for a box from 2 to 4 on x and
// an origin at 0, direction 1 gives 2 and direction 2 gives 1. On a miss, distance is left
// unwritten.
inline bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
    // Starting tmin at 0 drops what lies behind the origin: a box from -4 to -2 gives tmax -2,
    // below tmin, so it is missed.
    float tmin = 0, tmax = 3.4e38f;
    Vector3 a = min(), b = max();
    for (int i = 0; i < 3; ++i) {
        float o = ray.origin[i], d = ray.direction[i];
        // A ray parallel to these faces would divide by almost zero; it can hit only if its origin
        // lies between them.
        if (std::fabs(d) < 1e-12f) {
            if (o < a[i] || o > b[i]) return false;
            continue;
        }
        float t1 = (a[i] - o) / d, t2 = (b[i] - o) / d;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    distance = tmin;
    return true;
}

}  // namespace engine
