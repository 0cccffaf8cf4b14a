// Numbers to and from text without the locale, as std::from_chars and std::to_chars: the
// standard ones where the library has them for floating point, else our own over the C
// library (the browser build's library has them for integers only). Integers always go to the
// standard ones.
#pragma once

#include <charconv>
#include <concepts>
#include <system_error>

namespace engine {

namespace charconv {
// Always built, so that they are tested against the standard library where it has both.
std::from_chars_result FallbackFromChars(const char* first, const char* last, float& value);
std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value);
// The shortest text that reads back exactly, fixed or scientific, whichever is shorter (fixed
// on a tie), with the nearest digits of that length, as std::to_chars writes it.
std::to_chars_result FallbackToChars(char* first, char* last, float value);
std::to_chars_result FallbackToChars(char* first, char* last, float value, std::chars_format format,
                                     int precision);
}  // namespace charconv

#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
inline constexpr bool kStandardFloatCharConv = true;
#else
inline constexpr bool kStandardFloatCharConv = false;
#endif

template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    if constexpr (std::integral<T> || kStandardFloatCharConv)
        return std::from_chars(first, last, value);
    else
        return charconv::FallbackFromChars(first, last, value);
}

// Not templates: the library's deleted overloads must not even be named where it has them so.
inline std::to_chars_result ToChars(char* first, char* last, float value) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::to_chars(first, last, value);
#else
    return charconv::FallbackToChars(first, last, value);
#endif
}

inline std::to_chars_result ToChars(char* first, char* last, float value, std::chars_format format,
                                    int precision) {
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
    return std::to_chars(first, last, value, format, precision);
#else
    return charconv::FallbackToChars(first, last, value, format, precision);
#endif
}

}  // namespace engine
