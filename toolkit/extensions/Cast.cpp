#include "toolkit/extensions/Cast.h"

#include <cctype>
#include <charconv>
#include <cstdio>

#include "engine/core/CharConv.h"
#include "toolkit/M.h"
#include "toolkit/Rgx.h"

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int Byte(float channel) { return M::RoundInt(M::Clamp01(channel) * 255); }

}  // namespace

int Cast::Trunc(float f) { return M::TruncateInt(f); }

std::string Cast::HexStr(Color col, bool isA, bool isSharp) {
    char buf[16];
    if (isA)
        std::snprintf(buf, sizeof buf, "%02X%02X%02X%02X", Byte(col.r), Byte(col.g), Byte(col.b),
                      Byte(col.a));
    else
        std::snprintf(buf, sizeof buf, "%02X%02X%02X", Byte(col.r), Byte(col.g), Byte(col.b));
    return (isSharp ? "#" : "") + std::string(buf);
}

Color Cast::HexCol(std::string_view text) {
    std::string up(text);
    for (char& c : up) c = char(std::toupper(static_cast<unsigned char>(c)));
    if (!Rgx::IsMatch(up, Rgx::HexColor)) return Color::clear();
    // The pattern only admits the text; the whole of it must then be the colour.
    std::string_view digits = up;
    if (digits.starts_with('#')) digits.remove_prefix(1);
    if (digits.size() != 6 && digits.size() != 8) return Color::clear();
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < digits.size(); i += 2) {
        int hi = HexDigit(digits[i]), lo = HexDigit(digits[i + 1]);
        if (hi < 0 || lo < 0) return Color::clear();
        bytes[i / 2] = hi * 16 + lo;
    }
    return {bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

int Cast::I(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.starts_with('+')) t.remove_prefix(1);
    int v = 0;
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && ptr == t.data() + t.size() && !t.empty() ? v : 0;
}

float Cast::F(std::string_view text) {
    std::string_view t = Trim(text);
    if (t.starts_with('+')) t.remove_prefix(1);
    float v = 0;
    auto [ptr, ec] = engine::FromChars(t.data(), t.data() + t.size(), v);
    return ec == std::errc() && ptr == t.data() + t.size() && !t.empty() ? v : 0;
}

::Tf Cast::Tf(const engine::Transform* t, ext::Space spc) {
    if (spc == ext::Space::Self)
        return ::Tf(t->localPosition(), t->localRotation(), t->localScale());
    return ::Tf(t->position(), t->rotation(), t->lossyScale());
}
