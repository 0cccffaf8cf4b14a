#include "toolkit/Rgx.h"

#include <optional>
#include <regex>

#include "engine/core/Log.h"

namespace {

std::optional<std::regex> Compile(std::string_view pattern) {
    try {
        return std::regex(pattern.begin(), pattern.end());
    } catch (const std::regex_error& e) {
        engine::Log::Error("Rgx: bad pattern \"" + std::string(pattern) + "\": " + e.what());
        return std::nullopt;
    }
}

}  // namespace

bool Rgx::IsMatch(std::string_view input, std::string_view pattern) {
    auto re = Compile(pattern);
    return re && std::regex_search(input.begin(), input.end(), *re);
}

bool Rgx::IsFullMatch(std::string_view input, std::string_view pattern) {
    auto re = Compile(pattern);
    return re && std::regex_match(input.begin(), input.end(), *re);
}

std::string Rgx::Replace(std::string_view input, std::string_view pattern,
                         std::string_view replacement) {
    auto re = Compile(pattern);
    if (!re) return std::string(input);
    std::string out;
    std::regex_replace(std::back_inserter(out), input.begin(), input.end(), *re,
                       std::string(replacement));
    return out;
}

// Splitting "a,,b" on "," gives "a", "" and "b".
std::vector<std::string> Rgx::Split(std::string_view input, std::string_view pattern) {
    auto re = Compile(pattern);
    if (!re) return {std::string(input)};
    std::vector<std::string> out;
    using It = std::string_view::const_iterator;
    It from = input.begin();
    for (std::regex_iterator<It> m(input.begin(), input.end(), *re), end; m != end; ++m) {
        if (m->length(0) == 0) continue;  // an empty match splits nothing
        out.emplace_back(from, (*m)[0].first);
        from = (*m)[0].second;
    }
    // The tail is added even when empty, so "a," on "," gives "a" and "".
    out.emplace_back(from, input.end());
    return out;
}
