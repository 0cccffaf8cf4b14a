// V2: named 2-vectors and component helpers over Vector2.
#pragma once

#include "toolkit/M.h"
#include "toolkit/Types.h"

struct V2 {
    static constexpr Vector2 l{-1, 0}, r{1, 0}, d{0, -1}, u{0, 1};
    static constexpr Vector2 O{0, 0}, I{1, 1}, negInf{M::NegInf, M::NegInf},
        posInf{M::PosInf, M::PosInf};
    // One letter per component, x then y: n = -1, z = 0, p = +1.
    static constexpr Vector2 nn{-1, -1}, nz{-1, 0}, np{-1, 1};
    static constexpr Vector2 zn{0, -1}, zz{0, 0}, zp{0, 1};
    static constexpr Vector2 pn{1, -1}, pz{1, 0}, pp{1, 1};

    // Copies of v with components replaced.
    static constexpr Vector2 X(Vector2 v, float x) { return {x, v.y}; }
    static constexpr Vector2 Y(Vector2 v, float y) { return {v.x, y}; }

    // Component-wise product and quotient (float rules: a zero divisor gives inf or NaN).
    static constexpr Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static constexpr Vector2 Div(Vector2 a, Vector2 b) { return {a.x / b.x, a.y / b.y}; }
};
