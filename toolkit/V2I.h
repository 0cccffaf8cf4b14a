// V2I: named integer 2-vectors and component helpers over Vector2Int.
#pragma once

#include "toolkit/Types.h"

struct V2I {
    static constexpr Vector2Int l{-1, 0}, r{1, 0}, d{0, -1}, u{0, 1};
    static constexpr Vector2Int O{0, 0}, I{1, 1};
    // One letter per component, x then y: n = -1, z = 0, p = +1.
    static constexpr Vector2Int nn{-1, -1}, nz{-1, 0}, np{-1, 1};
    static constexpr Vector2Int zn{0, -1}, zz{0, 0}, zp{0, 1};
    static constexpr Vector2Int pn{1, -1}, pz{1, 0}, pp{1, 1};

    static constexpr Vector2Int X(Vector2Int v, int x) { return {x, v.y}; }
    static constexpr Vector2Int Y(Vector2Int v, int y) { return {v.x, y}; }

    static constexpr Vector2Int Mul(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    // Truncates towards zero; 0 where the divisor is 0; the negated dividend for -1.
    static constexpr Vector2Int Div(Vector2Int a, Vector2Int b) {
        return {DivInt(a.x, b.x), DivInt(a.y, b.y)};
    }

private:
    // Unsigned negation keeps INT_MIN / -1 defined (it wraps to INT_MIN).
    static constexpr int DivInt(int a, int b) {
        return b == 0 ? 0 : (b == -1 ? int(0u - unsigned(a)) : a / b);
    }
};
