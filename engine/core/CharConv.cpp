#include "engine/core/CharConv.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine::charconv {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The C library's strtof and strtod read more than from_chars does (spaces, '+', hexadecimal):
// the text is checked to start as from_chars allows before they see it.
template <typename T, typename Read>
std::from_chars_result Parse(const char* first, const char* last, T& value, Read read) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    const char c = *p;
    const bool number = IsDigit(c) || c == '.';
    const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';
    if (!number && !word) return {first, std::errc::invalid_argument};
    std::string text(first, last);
    // "0x1p3" is the number 0 followed by other text, never hexadecimal.
    const size_t sign = p == first ? 0 : 1;
    if (c == '0' && text.size() > sign + 1 && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        text.resize(sign + 1);
    char* end = nullptr;
    errno = 0;
    const T v = read(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = v;
    return {stop, std::errc()};
}

std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (text.size() > size_t(last - first)) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

}  // namespace

std::from_chars_result FallbackFromChars(const char* first, const char* last, float& value) {
    return Parse(first, last, value, [](const char* s, char** end) { return std::strtof(s, end); });
}

std::from_chars_result FallbackFromChars(const char* first, const char* last, double& value) {
    return Parse(first, last, value, [](const char* s, char** end) { return std::strtod(s, end); });
}

std::to_chars_result FallbackToChars(char* first, char* last, float value) {
    const bool negative = std::signbit(value);
    std::string sign = negative ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + "0");
    // The fewest significant digits that read back to the same float (9 always do).
    char buf[48];
    int digits = 1;
    for (; digits < 9; ++digits) {
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    std::snprintf(buf, sizeof buf, "%.*e", digits - 1, double(std::fabs(value)));
    // buf is "D.DDDe+XX": the digits without the point, and the exponent.
    std::string mantissa(buf, std::strchr(buf, 'e'));
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    std::string d;
    for (char ch : mantissa)
        if (ch != '.') d += ch;
    const int n = int(d.size());

    std::string scientific = d.substr(0, 1);
    if (n > 1) scientific += "." + d.substr(1);
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += exp;

    std::string fixed;
    if (exponent >= n - 1) {  // a whole number: its own digits, as long as padding would be
        std::snprintf(buf, sizeof buf, "%.0f", double(std::fabs(value)));
        fixed = buf;
    } else if (exponent >= 0)
        fixed = d.substr(0, size_t(exponent + 1)) + "." + d.substr(size_t(exponent + 1));
    else
        fixed = "0." + std::string(size_t(-exponent - 1), '0') + d;
    return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

std::to_chars_result FallbackToChars(char* first, char* last, float value, std::chars_format format,
                                     int precision) {
    const char* spec = format == std::chars_format::fixed        ? "%.*f"
                       : format == std::chars_format::scientific ? "%.*e"
                       : format == std::chars_format::hex        ? "%.*a"
                                                                 : "%.*g";
    char buf[128];
    const int n = std::snprintf(buf, sizeof buf, spec, precision, double(value));
    if (n < 0 || n >= int(sizeof buf)) return {last, std::errc::value_too_large};
    std::string text(buf, size_t(n));
    if (format == std::chars_format::hex) {  // to_chars writes no "0x"
        const size_t x = text.find_first_of("xX");
        if (x != std::string::npos) text.erase(x - 1, 2);
    }
    return Put(first, last, text);
}

}  // namespace engine::charconv
