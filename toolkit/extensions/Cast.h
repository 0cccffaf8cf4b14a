// Cast: conversions between value types. Vectors of any kind into any other (components in
// order, missing ones 0, surplus dropped, float to integer truncated toward zero), colours
// and 4-vectors, hexadecimal colour text, numbers from text, bools and signs, lists and
// arrays, and a Tf record of a transform. (The persistent-key readers and the "(x, y, z)"
// text forms are ExtensionTypeCast's, in the game layer.)
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/Tf.h"
#include "toolkit/Types.h"
#include "toolkit/extensions/ExtensionList.h"
#include "toolkit/extensions/Subject.h"

struct Cast {
    // Components of any vector kind, missing ones 0.
    static constexpr std::array<float, 4> Parts(Vector2 v) { return {v.x, v.y, 0, 0}; }
    static constexpr std::array<float, 4> Parts(Vector2Int v) {
        return {float(v.x), float(v.y), 0, 0};
    }
    static constexpr std::array<float, 4> Parts(Vector3 v) { return {v.x, v.y, v.z, 0}; }
    static constexpr std::array<float, 4> Parts(Vector3Int v) {
        return {float(v.x), float(v.y), float(v.z), 0};
    }
    static constexpr std::array<float, 4> Parts(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

    template <class V>
    static Vector2 V2(V v) {
        auto p = Parts(v);
        return {p[0], p[1]};
    }
    template <class V>
    static Vector2Int V2I(V v) {
        auto p = Parts(v);
        return {Trunc(p[0]), Trunc(p[1])};
    }
    // Of a float 2-vector: the same kind, with its components truncated.
    static Vector2 V2I(Vector2 v) { return {float(Trunc(v.x)), float(Trunc(v.y))}; }
    template <class V>
    static Vector3 V3(V v) {
        auto p = Parts(v);
        return {p[0], p[1], p[2]};
    }
    template <class V>
    static Vector3Int V3I(V v) {
        auto p = Parts(v);
        return {Trunc(p[0]), Trunc(p[1]), Trunc(p[2])};
    }
    template <class V>
    static Vector4 V4(V v) {
        auto p = Parts(v);
        return {p[0], p[1], p[2], p[3]};
    }
    static Vector4 V4(Color c) { return {c.r, c.g, c.b, c.a}; }
    static Color Col(Vector4 v) { return {v.x, v.y, v.z, v.w}; }

    // "RRGGBB" (and "AA" when isA), upper case, "#" first when isSharp.
    static std::string HexStr(Color col, bool isA = false, bool isSharp = true);
    // A colour from text holding a hexadecimal colour of 6 or 8 digits (the "#" may be left
    // out); transparent black for anything else.
    static Color HexCol(std::string_view text);

    static int I(std::string_view text);    // 0 unless the whole text (spaces aside) is an integer
    static float F(std::string_view text);  // 0 unless the whole text (spaces aside) is a number
    // Without these a literal would pick the bool forms below.
    static int I(const char* text) { return I(std::string_view(text ? text : "")); }
    static float F(const char* text) { return F(std::string_view(text ? text : "")); }
    static int I(const std::string& text) { return I(std::string_view(text)); }
    static float F(const std::string& text) { return F(std::string_view(text)); }
    static int Sign(bool b) { return b ? 1 : -1; }
    static int I(bool b) { return b ? 1 : 0; }
    static float F(bool b) { return b ? 1.0f : 0.0f; }
    static int Sign(int i) { return i < 0 ? -1 : 1; }
    static float Sign(float f) { return f >= 0 ? 1.0f : -1.0f; }
    static float F(int i) { return float(i); }
    static int I(float f) { return Trunc(f); }

    template <ext::Sequence R>
    static std::string Str(const R& l, std::string_view separator) {
        return ext::Join(l, separator);
    }
    template <class T, size_t N>
    static std::vector<T> Lis(const std::array<T, N>& a) {
        return {a.begin(), a.end()};
    }
    template <class T>
    static std::vector<T> Lis(std::span<const T> a) {
        return {a.begin(), a.end()};
    }
    template <class T>
    static std::vector<T> Arr(const std::vector<T>& l) {
        return l;
    }  // a list is the array form here

    // Self: local position, rotation and scale; World: world position, rotation and scale.
    static ::Tf Tf(const engine::Transform* t, ext::Space spc);

private:
    static int Trunc(float f);  // toward zero, saturating at the int range (NaN: 0)
};
