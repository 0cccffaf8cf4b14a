// Rnd: every random draw of the game, from one global generator (a fresh random seed per run
// unless Seed makes it repeatable). Float draws include both ends; integer draws exclude the top.
#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <ranges>
#include <span>
#include <stdexcept>
#include <vector>

#include "toolkit/Types.h"

struct Rnd {
    static void Seed(std::uint64_t seed);

    static float Val();   // [0, 1], both ends possible
    static float Val1();  // [-1, 1]
    static int ValI();    // 0 or 1
    static int Val1I();   // -1, 0 or 1
    static int Sign();    // -1 or +1
    static bool Bool();
    static float Ang();  // [0, 360]
    static float N(float n) { return Val() * n; }
    static bool P(float p) { return Val() < p; }  // true with probability p

    // Floats: both ends possible. Integers: a <= result < b, a when a == b; when a > b the
    // mirror image, b < result <= a. A call with any float argument takes the float form.
    static float Rng(float a, float b);
    template <std::integral I>
    static I Rng(I a, I b) {
        return I(RngInt(std::int64_t(a), std::int64_t(b)));
    }
    static int RngIn(int a, int b);  // both ends possible, in either order
    static int Idx(int n) { return Rng(0, n); }
    // A random index in [0, n) other than i; a negative i stands for the last index; 0 for n < 2.
    static int Idx(int n, int i);

    static float Select(float a, float b) { return Val() < 0.5f ? a : b; }
    template <typename T>
    static T Select(T a, T b) {
        return Val() < 0.5f ? a : b;
    }
    static float Select(float p, float a, float b) { return Val() < p ? a : b; }
    template <typename T>
    static T Select(float p, T a, T b) {
        return Val() < p ? a : b;
    }

    // A point of the box spanned by a and b, components drawn in the order x, y, z.
    static Vector3 Pos(Vector3 a, Vector3 b);

    // One of an enumeration's declared values, each equally likely. C++ cannot list an enum's
    // values, so the caller names them: Rnd::Enum<ItemType::Wood, ItemType::Rock>(), or passes
    // an array that lists them.
    template <auto First, auto... Rest>
    static decltype(First) Enum() {
        static constexpr decltype(First) values[] = {First, Rest...};
        return values[Idx(int(std::size(values)))];
    }
    template <std::ranges::random_access_range R>
    static std::ranges::range_value_t<R> Enum(const R& values) {
        return List(values);
    }

    // lis[Idx(count)]. An empty list is a caller error: std::out_of_range.
    template <std::ranges::random_access_range R>
    static std::ranges::range_value_t<R> List(const R& lis) {
        auto count = std::ranges::size(lis);
        if (count == 0) throw std::out_of_range("Rnd::List of an empty list");
        return std::ranges::begin(lis)[Idx(int(count))];
    }
    template <typename T>
    static T List(std::initializer_list<T> lis) {
        return List(std::span<const T>(lis.begin(), lis.size()));
    }

    // n elements of lis. When lis holds at least n elements they are distinct values in the
    // order first drawn; should lis hold fewer than n distinct values, the result stops once
    // every distinct value has been drawn (so it is shorter than n) instead of drawing forever.
    // When lis holds fewer than n elements, repeats are allowed. Empty for n <= 0.
    template <std::ranges::random_access_range R>
    static std::vector<std::ranges::range_value_t<R>> List(const R& lis, int n) {
        using T = std::ranges::range_value_t<R>;
        std::vector<T> result;
        if (n <= 0) return result;
        auto first = std::ranges::begin(lis);
        int count = int(std::ranges::size(lis));
        if (count >= n) {
            int distinct = 0;
            for (int i = 0; i < count && distinct < n; ++i)
                if (std::find(first, first + i, first[i]) == first + i) ++distinct;
            result.reserve(std::size_t(distinct));
            while (int(result.size()) < distinct) {
                const T& pick = first[Idx(count)];
                if (std::find(result.begin(), result.end(), pick) == result.end())
                    result.push_back(pick);
            }
        } else {
            if (count == 0) throw std::out_of_range("Rnd::List of an empty list");
            result.reserve(std::size_t(n));
            while (int(result.size()) < n) result.push_back(first[Idx(count)]);
        }
        return result;
    }

    static Quaternion Rot();         // Euler angles x, y, z each drawn in [0, 360]
    static Quaternion RotUniform();  // uniform over all rotations
    static Vector3 OnUnitSphere();
    static Vector3 InUnitSphere();
    static Vector2 InUnitCircle();
    static Vector2 OnUnitCircle();  // a point inside the circle, normalised

    static Color Col();   // (value, value, value, 1), drawn r, g, b
    static Color ColA();  // random hue, saturation and brightness, alpha 1
    static Color ColHSV(float hMin, float hMax, float sMin = 0, float sMax = 1, float vMin = 0,
                        float vMax = 1, float aMin = 1, float aMax = 1);

private:
    static std::int64_t RngInt(std::int64_t a, std::int64_t b);
};
