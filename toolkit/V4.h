// V4: named 4-vectors and component helpers over Vector4.
#pragma once

#include "toolkit/M.h"
#include "toolkit/Types.h"

struct V4 {
    static constexpr Vector4 O{0, 0, 0, 0}, I{1, 1, 1, 1};
    static constexpr Vector4 negInf{M::NegInf, M::NegInf, M::NegInf, M::NegInf},
        posInf{M::PosInf, M::PosInf, M::PosInf, M::PosInf};
    // One letter per component, x, y, z, w: n = -1, z = 0, p = +1.
    static constexpr Vector4 nnnn{-1, -1, -1, -1}, nnnz{-1, -1, -1, 0}, nnnp{-1, -1, -1, 1};
    static constexpr Vector4 nnzn{-1, -1, 0, -1}, nnzz{-1, -1, 0, 0}, nnzp{-1, -1, 0, 1};
    static constexpr Vector4 nnpn{-1, -1, 1, -1}, nnpz{-1, -1, 1, 0}, nnpp{-1, -1, 1, 1};
    static constexpr Vector4 nznn{-1, 0, -1, -1}, nznz{-1, 0, -1, 0}, nznp{-1, 0, -1, 1};
    static constexpr Vector4 nzzn{-1, 0, 0, -1}, nzzz{-1, 0, 0, 0}, nzzp{-1, 0, 0, 1};
    static constexpr Vector4 nzpn{-1, 0, 1, -1}, nzpz{-1, 0, 1, 0}, nzpp{-1, 0, 1, 1};
    static constexpr Vector4 npnn{-1, 1, -1, -1}, npnz{-1, 1, -1, 0}, npnp{-1, 1, -1, 1};
    static constexpr Vector4 npzn{-1, 1, 0, -1}, npzz{-1, 1, 0, 0}, npzp{-1, 1, 0, 1};
    static constexpr Vector4 nppn{-1, 1, 1, -1}, nppz{-1, 1, 1, 0}, nppp{-1, 1, 1, 1};
    static constexpr Vector4 znnn{0, -1, -1, -1}, znnz{0, -1, -1, 0}, znnp{0, -1, -1, 1};
    static constexpr Vector4 znzn{0, -1, 0, -1}, znzz{0, -1, 0, 0}, znzp{0, -1, 0, 1};
    static constexpr Vector4 znpn{0, -1, 1, -1}, znpz{0, -1, 1, 0}, znpp{0, -1, 1, 1};
    static constexpr Vector4 zznn{0, 0, -1, -1}, zznz{0, 0, -1, 0}, zznp{0, 0, -1, 1};
    static constexpr Vector4 zzzn{0, 0, 0, -1}, zzzz{0, 0, 0, 0}, zzzp{0, 0, 0, 1};
    static constexpr Vector4 zzpn{0, 0, 1, -1}, zzpz{0, 0, 1, 0}, zzpp{0, 0, 1, 1};
    static constexpr Vector4 zpnn{0, 1, -1, -1}, zpnz{0, 1, -1, 0}, zpnp{0, 1, -1, 1};
    static constexpr Vector4 zpzn{0, 1, 0, -1}, zpzz{0, 1, 0, 0}, zpzp{0, 1, 0, 1};
    static constexpr Vector4 zppn{0, 1, 1, -1}, zppz{0, 1, 1, 0}, zppp{0, 1, 1, 1};
    static constexpr Vector4 pnnn{1, -1, -1, -1}, pnnz{1, -1, -1, 0}, pnnp{1, -1, -1, 1};
    static constexpr Vector4 pnzn{1, -1, 0, -1}, pnzz{1, -1, 0, 0}, pnzp{1, -1, 0, 1};
    static constexpr Vector4 pnpn{1, -1, 1, -1}, pnpz{1, -1, 1, 0}, pnpp{1, -1, 1, 1};
    static constexpr Vector4 pznn{1, 0, -1, -1}, pznz{1, 0, -1, 0}, pznp{1, 0, -1, 1};
    static constexpr Vector4 pzzn{1, 0, 0, -1}, pzzz{1, 0, 0, 0}, pzzp{1, 0, 0, 1};
    static constexpr Vector4 pzpn{1, 0, 1, -1}, pzpz{1, 0, 1, 0}, pzpp{1, 0, 1, 1};
    static constexpr Vector4 ppnn{1, 1, -1, -1}, ppnz{1, 1, -1, 0}, ppnp{1, 1, -1, 1};
    static constexpr Vector4 ppzn{1, 1, 0, -1}, ppzz{1, 1, 0, 0}, ppzp{1, 1, 0, 1};
    static constexpr Vector4 pppn{1, 1, 1, -1}, pppz{1, 1, 1, 0}, pppp{1, 1, 1, 1};

    // Copies of v with the named components replaced, new values in name order.
    static constexpr Vector4 X(Vector4 v, float x) { return {x, v.y, v.z, v.w}; }
    static constexpr Vector4 Y(Vector4 v, float y) { return {v.x, y, v.z, v.w}; }
    static constexpr Vector4 Z(Vector4 v, float z) { return {v.x, v.y, z, v.w}; }
    static constexpr Vector4 W(Vector4 v, float w) { return {v.x, v.y, v.z, w}; }
    static constexpr Vector4 Xy(Vector4 v, float x, float y) { return {x, y, v.z, v.w}; }
    static constexpr Vector4 Xz(Vector4 v, float x, float z) { return {x, v.y, z, v.w}; }
    static constexpr Vector4 Xw(Vector4 v, float x, float w) { return {x, v.y, v.z, w}; }
    static constexpr Vector4 Yz(Vector4 v, float y, float z) { return {v.x, y, z, v.w}; }
    static constexpr Vector4 Yw(Vector4 v, float y, float w) { return {v.x, y, v.z, w}; }
    static constexpr Vector4 Zw(Vector4 v, float z, float w) { return {v.x, v.y, z, w}; }
    static constexpr Vector4 Xyz(Vector4 v, float x, float y, float z) { return {x, y, z, v.w}; }
    static constexpr Vector4 Xyw(Vector4 v, float x, float y, float w) { return {x, y, v.z, w}; }
    static constexpr Vector4 Xzw(Vector4 v, float x, float z, float w) { return {x, v.y, z, w}; }
    static constexpr Vector4 Yzw(Vector4 v, float y, float z, float w) { return {v.x, y, z, w}; }

    // Component-wise product and quotient (float rules: a zero divisor gives inf or NaN).
    static constexpr Vector4 Mul(Vector4 a, Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    static constexpr Vector4 Div(Vector4 a, Vector4 b) {
        return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
    }
};
