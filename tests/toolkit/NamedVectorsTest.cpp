/*
 * Checks that the named vector constants hold the values their names spell. Single-letter names,
 * fills and infinities are compared with literals. The longer letter names are checked by rule:
 * the N macro pairs a constant with its own name as text, and ExpectLetterValues decodes that text
 * letter by letter through Letter and compares it with the components. A constant whose definition
 * has two letters swapped therefore fails under its own name.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "Expect.h"
#include "toolkit/V2.h"
#include "toolkit/V2I.h"
#include "toolkit/V3.h"
#include "toolkit/V3I.h"
#include "toolkit/V4.h"

namespace {

// The value a letter name stands for: n = -1, z = 0, p = +1, one letter per component.
float Letter(char c) { return c == 'n' ? -1.0f : (c == 'z' ? 0.0f : 1.0f); }

// Built by the N macro, where #n turns the constant's name into text, so name and value can't
// drift apart. The macro strips const from the type, so that the entries match the plain vector
// type given to ExpectLetterValues.
template <typename V>
struct Named {
    std::string name;
    V value;
};

// clang-format off
#define N(cls, n) Named<std::remove_cv_t<decltype(cls::n)>>{#n, cls::n}
// clang-format on

template <typename V, int K>
void ExpectLetterValues(const std::vector<Named<V>>& all) {
    for (const auto& c : all) {
        // The length must match before the loop indexes the name by component. A mismatch ends
        // this helper at once, and the rest of the list goes unchecked.
        ASSERT_EQ(int(c.name.size()), K);
        // Integer components are converted to float so that one comparison serves both kinds of
        // vector. The values -1, 0 and 1 convert exactly.
        for (int i = 0; i < K; ++i) EXPECT_EQ(float(c.value[i]), Letter(c.name[i])) << c.name;
    }
}

}  // namespace

TEST(NamedVectors, DirectionsAndFills) {
    EXPECT_EQ(V2::l, Vector2(-1, 0));
    EXPECT_EQ(V2::u, Vector2(0, 1));
    EXPECT_EQ(V2I::d, Vector2Int(0, -1));
    EXPECT_EQ(V2I::I, Vector2Int(1, 1));
    EXPECT_EQ(V3::b, Vector3(0, 0, -1));
    EXPECT_EQ(V3::f, Vector3(0, 0, 1));
    EXPECT_EQ(V3::r, Vector3(1, 0, 0));
    EXPECT_EQ(V3::pzn, Vector3(1, 0, -1));
    EXPECT_EQ(V3I::b, Vector3Int(0, 0, -1));
    EXPECT_EQ(V3I::O, Vector3Int(0, 0, 0));
    EXPECT_EQ(V4::I, Vector4(1, 1, 1, 1));
    EXPECT_EQ(V2::np, Vector2(-1, 1));
    // Infinity equals itself, so exact comparison works here, which it wouldn't for NaN.
    for (float c : {V2::negInf.x, V2::negInf.y, V3::negInf.z, V4::negInf.w})
        EXPECT_EQ(c, -INFINITY);
    for (float c : {V2::posInf.y, V3::posInf.x, V4::posInf.z}) EXPECT_EQ(c, INFINITY);
}

// Three letters in K places make 3^K names: 9 for two components, 27 for three and 81 for four. As
// an example, pzn must hold 1, 0, -1.
TEST(NamedVectors, LetterNamesHoldTheirLetters) {
    // clang-format off
    ExpectLetterValues<Vector2, 2>({
        N(V2, nn), N(V2, nz), N(V2, np), N(V2, zn), N(V2, zz), N(V2, zp), N(V2, pn), N(V2, pz), N(V2, pp)
    });
    // The template arguments are written out because K can't be deduced from the list.
    ExpectLetterValues<Vector2Int, 2>({
        N(V2I, nn), N(V2I, nz), N(V2I, np), N(V2I, zn), N(V2I, zz), N(V2I, zp), N(V2I, pn), N(V2I, pz), N(V2I, pp)
    });
    ExpectLetterValues<Vector3, 3>({
        N(V3, nnn), N(V3, nnz), N(V3, nnp), N(V3, nzn), N(V3, nzz), N(V3, nzp), N(V3, npn), N(V3, npz), N(V3, npp),
        N(V3, znn), N(V3, znz), N(V3, znp), N(V3, zzn), N(V3, zzz), N(V3, zzp), N(V3, zpn), N(V3, zpz), N(V3, zpp),
        N(V3, pnn), N(V3, pnz), N(V3, pnp), N(V3, pzn), N(V3, pzz), N(V3, pzp), N(V3, ppn), N(V3, ppz), N(V3, ppp)
    });
    ExpectLetterValues<Vector3Int, 3>({
        N(V3I, nnn), N(V3I, nnz), N(V3I, nnp), N(V3I, nzn), N(V3I, nzz), N(V3I, nzp), N(V3I, npn), N(V3I, npz), N(V3I, npp),
        N(V3I, znn), N(V3I, znz), N(V3I, znp), N(V3I, zzn), N(V3I, zzz), N(V3I, zzp), N(V3I, zpn), N(V3I, zpz), N(V3I, zpp),
        N(V3I, pnn), N(V3I, pnz), N(V3I, pnp), N(V3I, pzn), N(V3I, pzz), N(V3I, pzp), N(V3I, ppn), N(V3I, ppz), N(V3I, ppp)
    });
    // Each line of nine shares its first two letters, which makes a missing name easy to spot. A
    // constant added to the class isn't picked up by itself and needs its own entry.
    ExpectLetterValues<Vector4, 4>({
        N(V4, nnnn), N(V4, nnnz), N(V4, nnnp), N(V4, nnzn), N(V4, nnzz), N(V4, nnzp), N(V4, nnpn), N(V4, nnpz), N(V4, nnpp),
        N(V4, nznn), N(V4, nznz), N(V4, nznp), N(V4, nzzn), N(V4, nzzz), N(V4, nzzp), N(V4, nzpn), N(V4, nzpz), N(V4, nzpp),
        N(V4, npnn), N(V4, npnz), N(V4, npnp), N(V4, npzn), N(V4, npzz), N(V4, npzp), N(V4, nppn), N(V4, nppz), N(V4, nppp),
        N(V4, znnn), N(V4, znnz), N(V4, znnp), N(V4, znzn), N(V4, znzz), N(V4, znzp), N(V4, znpn), N(V4, znpz), N(V4, znpp),
        N(V4, zznn), N(V4, zznz), N(V4, zznp), N(V4, zzzn), N(V4, zzzz), N(V4, zzzp), N(V4, zzpn), N(V4, zzpz), N(V4, zzpp),
        N(V4, zpnn), N(V4, zpnz), N(V4, zpnp), N(V4, zpzn), N(V4, zpzz), N(V4, zpzp), N(V4, zppn), N(V4, zppz), N(V4, zppp),
        N(V4, pnnn), N(V4, pnnz), N(V4, pnnp), N(V4, pnzn), N(V4, pnzz), N(V4, pnzp), N(V4, pnpn), N(V4, pnpz), N(V4, pnpp),
        N(V4, pznn), N(V4, pznz), N(V4, pznp), N(V4, pzzn), N(V4, pzzz), N(V4, pzzp), N(V4, pzpn), N(V4, pzpz), N(V4, pzpp),
        N(V4, ppnn), N(V4, ppnz), N(V4, ppnp), N(V4, ppzn), N(V4, ppzz), N(V4, ppzp), N(V4, pppn), N(V4, pppz), N(V4, pppp)
    });
    // clang-format on
}
