// The list and array families: the same members over std::vector (a list) and std::array
// (an array); where the result's length or element type changes, the array form returns a
// new array. Missing texts are empty strings or empty std::optional<std::string>.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Log.h"
#include "toolkit/M.h"

namespace ext {

template <class R>
concept Sequence = std::ranges::random_access_range<R> && std::ranges::sized_range<R>;

template <Sequence R>
bool IsEmpty(const R& l) {
    return std::ranges::empty(l);
}
template <Sequence R>
R Cln(const R& l) {
    return l;
}  // shallow: pointers are shared
// The element at idx wrapped into range; an empty sequence is a caller error.
template <Sequence R>
const auto& RepIdx(const R& l, int idx) {
    return std::ranges::begin(l)[M::RepIdx(idx, int(std::ranges::size(l)))];
}
template <Sequence R>
const auto& Last(const R& l, int idx = 0) {  // Last(0) is the last
    return std::ranges::begin(l)[std::ranges::size(l) - 1 - size_t(idx)];
}

namespace detail {
inline std::string Text(const std::string& s) { return s; }
inline std::string Text(std::string_view s) { return std::string(s); }
inline std::string Text(const char* s) { return s ? s : ""; }
inline std::string Text(const std::optional<std::string>& s) { return s.value_or(""); }
template <class T>
std::string Text(const T& v) {
    if constexpr (std::is_arithmetic_v<T>) {
        if constexpr (std::is_floating_point_v<T>) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%g", double(v));
            return buf;
        } else {
            return std::to_string(v);
        }
    } else {
        return std::string(v);
    }
}
inline bool Missing(const std::string& s) { return s.empty(); }
inline bool Missing(std::string_view s) { return s.empty(); }
inline bool Missing(const char* s) { return !s || !*s; }
inline bool Missing(const std::optional<std::string>& s) { return !s || s->empty(); }
inline std::string NoSpace(std::string s) {
    std::erase_if(s, [](unsigned char c) { return std::isspace(c) != 0; });
    return s;
}
}  // namespace detail

// The elements' texts joined by separator.
template <Sequence R>
std::string Join(const R& l, std::string_view separator) {
    std::string out;
    bool first = true;
    for (const auto& e : l) {
        if (!first) out += separator;
        out += detail::Text(e);
        first = false;
    }
    return out;
}
template <Sequence R>
void Print(const R& l, std::string_view separator = ", ") {
    engine::Log::Message(Join(l, separator));
}

// Each element mapped through func: a list stays a list, an array a new array.
template <class T, class F>
auto TypeCast(const std::vector<T>& l, F func) {
    std::vector<std::invoke_result_t<F, const T&>> out;
    out.reserve(l.size());
    for (const T& e : l) out.push_back(func(e));
    return out;
}
template <class T, size_t N, class F>
auto TypeCast(const std::array<T, N>& l, F func) {
    std::array<std::invoke_result_t<F, const T&>, N> out{};
    for (size_t i = 0; i < N; ++i) out[i] = func(l[i]);
    return out;
}
namespace detail {
template <class V, class T>
V CastOne(const T& e) {
    if constexpr (std::is_pointer_v<T> && std::is_pointer_v<V> &&
                  std::is_polymorphic_v<std::remove_pointer_t<T>>)
        return dynamic_cast<V>(e);  // nothing, or of another kind, stays nothing
    else
        return static_cast<V>(e);
}
}  // namespace detail
template <class T, class V>
std::vector<V> TypeCast(const std::vector<T>& l) {
    return TypeCast(l, [](const T& e) { return detail::CastOne<V>(e); });
}
template <class T, class V, size_t N>
std::array<V, N> TypeCast(const std::array<T, N>& l) {
    return TypeCast(l, [](const T& e) { return detail::CastOne<V>(e); });
}

// The list form appends to the list itself and returns it; the array form makes a new one.
template <class T, Sequence R>
std::vector<T>& Add(std::vector<T>& l, const R& add) {
    l.insert(l.end(), std::ranges::begin(add), std::ranges::end(add));
    return l;
}
template <class T, size_t N, size_t K>
std::array<T, N + K> Add(const std::array<T, N>& a, const std::array<T, K>& b) {
    std::array<T, N + K> out{};
    std::copy(a.begin(), a.end(), out.begin());
    std::copy(b.begin(), b.end(), out.begin() + N);
    return out;
}

// On texts: func of every text that is neither missing nor empty, in order.
template <Sequence R, class F>
auto Parse(const R& l, F func) {
    using V = std::invoke_result_t<F, std::string>;
    std::vector<V> out;
    for (const auto& e : l)
        if (!detail::Missing(e)) out.push_back(func(detail::Text(e)));
    return out;
}
template <Sequence R>
std::vector<std::string> RmvNull(const R& l) {
    return Parse(l, [](std::string s) { return s; });
}
// Texts made only of whitespace stay, as empty texts.
template <Sequence R>
std::vector<std::string> RmvSpc(const R& l) {
    return Parse(l, [](std::string s) { return detail::NoSpace(std::move(s)); });
}
template <Sequence R>
std::string RmvSpcStr(const R& l, std::string_view separator) {
    return Join(RmvSpc(l), separator);
}

}  // namespace ext
