/*
 * Folds lists of vectors into one product, curve point or bounding box, working per component.
 */
#include "toolkit/V3.h"

#include <vector>

Vector3 V3::Mul(std::span<const Vector3> arr) {
    if (arr.empty()) return O;
    Vector3 r = I;
    for (Vector3 v : arr) r = Mul(r, v);
    return r;
}

Vector3 V3::DegLerp(float t, std::span<const Vector3> arr) {
    std::vector<float> xs, ys, zs;
    xs.reserve(arr.size());
    ys.reserve(arr.size());
    zs.reserve(arr.size());
    for (Vector3 p : arr) {
        xs.push_back(p.x);
        ys.push_back(p.y);
        zs.push_back(p.z);
    }
    // Clamped once here so that all three axes are evaluated at the same t.
    t = M::Clamp01(t);
    return {M::DegLerp(t, xs), M::DegLerp(t, ys), M::DegLerp(t, zs)};
}

void V3::LisMinMax(std::span<const Vector3> lis, Vector3& min, Vector3& max) {
    if (lis.empty()) return;
    // Starting from opposite infinities lets the first point replace both corners.
    min = posInf;
    max = negInf;
    for (Vector3 p : lis) {
        min = Min(min, p);
        max = Max(max, p);
    }
}
