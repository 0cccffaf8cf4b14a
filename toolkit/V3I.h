// V3I: named integer 3-vectors and component helpers over Vector3Int.
#pragma once

#include "toolkit/Types.h"

struct V3I {
    static constexpr Vector3Int l{-1, 0, 0}, r{1, 0, 0}, d{0, -1, 0}, u{0, 1, 0}, b{0, 0, -1},
        f{0, 0, 1};
    static constexpr Vector3Int O{0, 0, 0}, I{1, 1, 1};
    // One letter per component, x, y, z: n = -1, z = 0, p = +1.
    static constexpr Vector3Int nnn{-1, -1, -1}, nnz{-1, -1, 0}, nnp{-1, -1, 1};
    static constexpr Vector3Int nzn{-1, 0, -1}, nzz{-1, 0, 0}, nzp{-1, 0, 1};
    static constexpr Vector3Int npn{-1, 1, -1}, npz{-1, 1, 0}, npp{-1, 1, 1};
    static constexpr Vector3Int znn{0, -1, -1}, znz{0, -1, 0}, znp{0, -1, 1};
    static constexpr Vector3Int zzn{0, 0, -1}, zzz{0, 0, 0}, zzp{0, 0, 1};
    static constexpr Vector3Int zpn{0, 1, -1}, zpz{0, 1, 0}, zpp{0, 1, 1};
    static constexpr Vector3Int pnn{1, -1, -1}, pnz{1, -1, 0}, pnp{1, -1, 1};
    static constexpr Vector3Int pzn{1, 0, -1}, pzz{1, 0, 0}, pzp{1, 0, 1};
    static constexpr Vector3Int ppn{1, 1, -1}, ppz{1, 1, 0}, ppp{1, 1, 1};

    static constexpr Vector3Int X(Vector3Int v, int x) { return {x, v.y, v.z}; }
    static constexpr Vector3Int Y(Vector3Int v, int y) { return {v.x, y, v.z}; }
    static constexpr Vector3Int Z(Vector3Int v, int z) { return {v.x, v.y, z}; }
    static constexpr Vector3Int Xy(Vector3Int v, int x, int y) { return {x, y, v.z}; }
    static constexpr Vector3Int Xz(Vector3Int v, int x, int z) { return {x, v.y, z}; }
    static constexpr Vector3Int Yz(Vector3Int v, int y, int z) { return {v.x, y, z}; }

    static constexpr Vector3Int Mul(Vector3Int a, Vector3Int b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Truncates towards zero; 0 where the divisor is 0; the negated dividend for -1.
    static constexpr Vector3Int Div(Vector3Int a, Vector3Int b) {
        return {DivInt(a.x, b.x), DivInt(a.y, b.y), DivInt(a.z, b.z)};
    }

private:
    // Unsigned negation keeps INT_MIN / -1 defined (it wraps to INT_MIN).
    static constexpr int DivInt(int a, int b) {
        return b == 0 ? 0 : (b == -1 ? int(0u - unsigned(a)) : a / b);
    }
};
