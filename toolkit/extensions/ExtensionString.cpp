#include "toolkit/extensions/ExtensionString.h"

#include <algorithm>
#include <cctype>

#include "toolkit/Rgx.h"

namespace ext {

std::string SubStr(std::string_view s, int idx, int n) {
    // string_view::substr throws for a start past the end, so idx is clamped first; substr itself
    // shortens an overlong n. SubStr("hello", 3, 10) gives "lo".
    size_t from = size_t(std::clamp(idx, 0, int(s.size())));
    return std::string(s.substr(from, size_t(std::max(n, 0))));
}

std::string SubStr(std::string_view s, int idx) { return SubStr(s, idx, int(s.size())); }

std::string SubStrLast(std::string_view s, int idx, int lastIdx) {
    // A negative idx counts as 0 here as it does in SubStr, or the length would come out too long.
    // For "hello", 1, 1 it is 5 - 1 - 1 = 3, giving "ell".
    return SubStr(s, idx, int(s.size()) - std::max(idx, 0) - lastIdx);
}

bool Contains(std::string_view s, std::span<const std::string> arr) {
    return std::find(arr.begin(), arr.end(), s) != arr.end();
}

std::string RmvWhiteSpace(std::string_view s) { return Rgx::Replace(s, "\\s+", ""); }

std::vector<std::string> RgxSplit(std::string_view s, std::string_view pattern) {
    return Rgx::Split(s, pattern);
}

std::vector<std::string> RgxSplitWord(std::string_view s) { return Rgx::Split(s, "\\W+"); }

bool RgxIsMatch(std::string_view s, std::string_view pattern) { return Rgx::IsMatch(s, pattern); }

std::string RgxReplace(std::string_view s, std::string_view pattern, std::string_view replacement) {
    return Rgx::Replace(s, pattern, replacement);
}

bool IsNullOrEmpty(const char* s) { return !s || !*s; }
bool IsNullOrEmpty(std::string_view s) { return s.empty(); }
bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }

bool IsNullOrWhiteSpace(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
bool IsNullOrWhiteSpace(const char* s) { return !s || IsNullOrWhiteSpace(std::string_view(s)); }
bool IsNullOrWhiteSpace(const std::optional<std::string>& s) {
    return !s || IsNullOrWhiteSpace(std::string_view(*s));
}

std::string RplStaWth(std::string_view s, std::string_view oldStr, std::string_view newStr) {
    if (!s.starts_with(oldStr)) return std::string(s);
    return std::string(newStr) + std::string(s.substr(oldStr.size()));
}

std::string RplEndWth(std::string_view s, std::string_view oldStr, std::string_view newStr) {
    if (!s.ends_with(oldStr)) return std::string(s);
    return std::string(s.substr(0, s.size() - oldStr.size())) + std::string(newStr);
}

std::string RplStaEndWth(std::string_view s, std::string_view oldStr, std::string_view newStr) {
    // The end test sees the result of the start step: "a" with "a" to "ba" becomes "ba", then
    // "bba".
    return RplEndWth(RplStaWth(s, oldStr, newStr), oldStr, newStr);
}

}  // namespace ext
