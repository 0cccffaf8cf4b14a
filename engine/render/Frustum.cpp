#include "engine/render/Frustum.h"

#include <cmath>

namespace engine {

Frustum::Frustum(const Matrix4x4& m) {
    // Rows of the matrix combine into the planes -w <= x, y, z <= w.
    Vector4 r0 = m.GetRow(0), r1 = m.GetRow(1), r2 = m.GetRow(2), r3 = m.GetRow(3);
    planes_ = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (Vector4& p : planes_) {
        float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Scaling w together with the normal keeps the plane in place and makes d a true distance.
        if (len > 0) p = p * (1.0f / len);
    }
}

bool Frustum::Intersects(const Bounds& b) const {
    for (const Vector4& p : planes_) {
        float d = p.x * b.center.x + p.y * b.center.y + p.z * b.center.z + p.w;
        float r = std::fabs(p.x) * b.extents.x + std::fabs(p.y) * b.extents.y +
                  std::fabs(p.z) * b.extents.z;
        if (d + r < 0) return false;
    }
    return true;
}

bool Frustum::Contains(Vector3 q) const {
    for (const Vector4& p : planes_)
        if (p.x * q.x + p.y * q.y + p.z * q.z + p.w < 0) return false;
    return true;
}

}  // namespace engine
