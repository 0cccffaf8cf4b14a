// Rgx: the four text patterns the helpers share (integer, decimal, decimal with exponent,
// hexadecimal colour) and thin forwards to std::regex (ECMAScript grammar).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Rgx {
    static constexpr std::string_view Int = "[-+]?[0-9]+";
    static constexpr std::string_view Float = "[-+]?[0-9]*\\.?[0-9]+";
    static constexpr std::string_view EInFloat = "[-+]?[0-9]*\\.?[0-9]+([eE][-+]?[0-9]+)?";
    static constexpr std::string_view HexColor = "#?(([0-9A-Fa-f]{6})|([0-9A-Fa-f]{8}))";

    // A pattern that does not compile matches nothing, replaces nothing and splits nothing
    // (the input comes back whole); the fault is logged once per call.
    static bool IsMatch(std::string_view input, std::string_view pattern);  // anywhere in input
    static bool IsFullMatch(std::string_view input, std::string_view pattern);
    static std::string Replace(std::string_view input, std::string_view pattern,
                               std::string_view replacement);
    // The pieces between matches, empty ones included (as the engine splits).
    static std::vector<std::string> Split(std::string_view input, std::string_view pattern);
};
