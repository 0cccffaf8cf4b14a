// A 4x4 float matrix, stored column by column (as GL wants it); m(row, col) addresses it.
#pragma once

#include <array>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    std::array<float, 16> c{};  // column-major: c[col * 4 + row]

    constexpr float& m(int row, int col) { return c[col * 4 + row]; }
    constexpr float m(int row, int col) const { return c[col * 4 + row]; }

    static Matrix4x4 identity();
    static Matrix4x4 TRS(Vector3 pos, Quaternion rot, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v) { return TRS(v, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }
    // GL clip space from view space (which looks down -z).
    static Matrix4x4 Perspective(float fovYDeg, float aspect, float zNear, float zFar);
    // World to view for a camera at pos with rotation rot (view space looks down -z, GL style).
    static Matrix4x4 View(Vector3 pos, Quaternion rot);

    Matrix4x4 inverse() const;  // the zero matrix when singular
    Matrix4x4 transpose() const;
    Vector4 GetColumn(int i) const { return {c[i * 4], c[i * 4 + 1], c[i * 4 + 2], c[i * 4 + 3]}; }
    Vector4 GetRow(int i) const { return {c[i], c[4 + i], c[8 + i], c[12 + i]}; }

    Vector3 MultiplyPoint(Vector3 p) const;     // with the projective divide
    Vector3 MultiplyPoint3x4(Vector3 p) const;  // affine: no divide
    Vector3 MultiplyVector(Vector3 v) const;    // no translation
    friend Vector4 operator*(const Matrix4x4& a, Vector4 v);
    friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) { return a.c == b.c; }
};

}  // namespace engine
