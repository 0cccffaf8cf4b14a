#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m(0, 0) = r.m(1, 1) = r.m(2, 2) = r.m(3, 3) = 1;
    return r;
}

// Scales first, then rotates, then moves. The first three columns are the rotated axes times their
// scale, and the last is the position. q must have unit length, or the rotation terms distort the
// shape. For 90 degrees about z, z = w = 0.7071, so column 0 is (0, 1, 0): x turns into y.
Matrix4x4 Matrix4x4::TRS(Vector3 pos, Quaternion q, Vector3 s) {
    float x = q.x, y = q.y, z = q.z, w = q.w;
    Matrix4x4 r;
    r.m(0, 0) = (1 - 2 * (y * y + z * z)) * s.x;
    r.m(1, 0) = (2 * (x * y + w * z)) * s.x;
    r.m(2, 0) = (2 * (x * z - w * y)) * s.x;
    r.m(0, 1) = (2 * (x * y - w * z)) * s.y;
    r.m(1, 1) = (1 - 2 * (x * x + z * z)) * s.y;
    r.m(2, 1) = (2 * (y * z + w * x)) * s.y;
    r.m(0, 2) = (2 * (x * z + w * y)) * s.z;
    r.m(1, 2) = (2 * (y * z - w * x)) * s.z;
    r.m(2, 2) = (1 - 2 * (x * x + y * y)) * s.z;
    r.m(0, 3) = pos.x;
    r.m(1, 3) = pos.y;
    r.m(2, 3) = pos.z;
    r.m(3, 3) = 1;
    return r;
}

// Maps view depths from -n to -f onto -1 to 1 after the divide by w. With n = 1 and f = 3, the
// depth terms are -2 and -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1. n and f must
// differ and aspect must not be 0.
Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float n, float f) {
    // The cotangent of half the vertical angle; 90 degrees gives 1.
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    Matrix4x4 r;
    r.m(0, 0) = t / aspect;
    r.m(1, 1) = t;
    r.m(2, 2) = -(f + n) / (f - n);
    r.m(2, 3) = -2.0f * f * n / (f - n);
    // Puts -z into w, so the divide shrinks things with distance.
    r.m(3, 2) = -1;
    return r;
}

Matrix4x4 Matrix4x4::View(Vector3 pos, Quaternion rot) {
    // Camera-to-world with z flipped (GL views down -z), inverted.
    Matrix4x4 camToWorld = TRS(pos, rot, Vector3{1, 1, -1});
    // A point 5 units ahead of the camera along its own +z comes out at z = -5.
    return camToWorld.inverse();
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.m(i, j) = m(j, i);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const {
    const float* a = c.data();
    float inv[16];
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] +
             a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] -
             a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] +
             a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] -
              a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] -
             a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] +
             a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] -
             a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] +
              a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] -
             a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] +
              a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] -
              a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] -
             a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Matrix4x4 r;
    if (det == 0) return r;
    float invDet = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.c[i] = inv[i] * invDet;
    return r;
}

// w must not come out as 0; with a Perspective matrix that happens for points at view-space z = 0.
Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4{p, 1};
    return Vector3{v.x, v.y, v.z} / v.w;
}

// Agrees with MultiplyPoint when the bottom row is 0, 0, 0, 1, as TRS makes it. Not for
// projections, whose w would be lost.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m(0, 0) * v.x + m(0, 1) * v.y + m(0, 2) * v.z,
            m(1, 0) * v.x + m(1, 1) * v.y + m(1, 2) * v.z,
            m(2, 0) * v.x + m(2, 1) * v.y + m(2, 2) * v.z};
}

Vector4 operator*(const Matrix4x4& a, Vector4 v) {
    Vector4 r;
    for (int i = 0; i < 4; ++i)
        r[i] = a.m(i, 0) * v.x + a.m(i, 1) * v.y + a.m(i, 2) * v.z + a.m(i, 3) * v.w;
    return r;
}

// The sum goes into a separate matrix, so a and b may be the same object.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += a.m(i, k) * b.m(k, j);
            r.m(i, j) = s;
        }
    return r;
}

}  // namespace engine
