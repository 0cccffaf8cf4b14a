// The string family: substrings, whitespace removal, regular-expression split, match and
// replace (through Rgx), and replacing a known start or end.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ext {

// Clamped to the text: an index or length past its end gives what is there.
std::string SubStr(std::string_view s, int idx, int n);
std::string SubStr(std::string_view s, int idx);
std::string SubStrLast(std::string_view s, int idx,
                       int lastIdx);  // from idx, dropping lastIdx at the end
bool Contains(std::string_view s, std::span<const std::string> arr);  // arr holds exactly s
std::string RmvWhiteSpace(std::string_view s);
std::vector<std::string> RgxSplit(std::string_view s, std::string_view pattern);
std::vector<std::string> RgxSplitWord(std::string_view s);      // at runs of non-word characters
bool RgxIsMatch(std::string_view s, std::string_view pattern);  // anywhere
std::string RgxReplace(std::string_view s, std::string_view pattern, std::string_view replacement);
bool IsNullOrEmpty(const char* s);
bool IsNullOrEmpty(std::string_view s);
bool IsNullOrEmpty(const std::optional<std::string>& s);
bool IsNullOrWhiteSpace(const char* s);
bool IsNullOrWhiteSpace(std::string_view s);
bool IsNullOrWhiteSpace(const std::optional<std::string>& s);
std::string RplStaWth(std::string_view s, std::string_view oldStr, std::string_view newStr);
std::string RplEndWth(std::string_view s, std::string_view oldStr, std::string_view newStr);
std::string RplStaEndWth(std::string_view s, std::string_view oldStr,
                         std::string_view newStr);  // start, then end

}  // namespace ext
