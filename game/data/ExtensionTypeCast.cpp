#include "game/data/ExtensionTypeCast.h"

#include <charconv>
#include <initializer_list>
#include <system_error>
#include <vector>

#include "engine/core/CharConv.h"
#include "game/data/ExtensionData.h"

namespace {

std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::string_view Strip(std::string_view s, std::string_view open) {
    if (s.size() >= open.size() + 1 && s.substr(0, open.size()) == open && s.back() == ')') {
        s.remove_prefix(open.size());
        s.remove_suffix(1);
    }
    return s;
}

std::vector<std::string_view> Pieces(std::string_view s) {
    std::vector<std::string_view> out;
    for (;;) {
        size_t comma = s.find(',');
        out.push_back(s.substr(0, comma));
        if (comma == std::string_view::npos) return out;
        s.remove_prefix(comma + 1);
    }
}

// from_chars never looks at the locale; a leading '+' is allowed as people write it.
template <class T>
T Number(std::string_view piece) {
    piece = Trim(piece);
    if (piece.size() > 1 && piece.front() == '+') piece.remove_prefix(1);
    T v{};
    auto [end, ec] = engine::FromChars(piece.data(), piece.data() + piece.size(), v);
    if (ec != std::errc() || end != piece.data() + piece.size()) return T{};
    return v;
}

template <class T, size_t N>
std::array<T, N> Parse(std::string_view text, std::string_view open) {
    std::vector<std::string_view> pieces = Pieces(Strip(text, open));
    std::array<T, N> out{};
    for (size_t i = 0; i < N && i < pieces.size(); ++i) out[i] = Number<T>(pieces[i]);
    return out;
}

std::string Join(std::initializer_list<std::string> parts, std::string_view open) {
    std::string s(open);
    bool first = true;
    for (const std::string& p : parts) {
        if (!first) s += ", ";
        s += p;
        first = false;
    }
    s += ')';
    return s;
}

std::string IntText(int v) { return std::to_string(v); }

std::string Fixed3(float f) {
    char buf[64];
    auto [end, ec] = engine::ToChars(buf, buf + sizeof buf, f, std::chars_format::fixed, 3);
    return ec == std::errc() ? std::string(buf, end) : std::string("0.000");
}

}  // namespace

std::string ExtensionTypeCast::FloatText(float f) {
    char buf[64];
    auto [end, ec] =
        engine::ToChars(buf, buf + sizeof buf, f);  // shortest text that reads back exactly
    std::string s = ec == std::errc() ? std::string(buf, end) : std::string("0");
    if (s.find_first_of(".en") == std::string::npos)
        s += ".0";  // "2.0", not "2"; inf and nan as they are
    return s;
}

std::string ExtensionTypeCast::Str(Vector2 v) {
    return Join({FloatText(v.x), FloatText(v.y)}, "(");
}
std::string ExtensionTypeCast::Str(Vector2Int v) { return Join({IntText(v.x), IntText(v.y)}, "("); }
std::string ExtensionTypeCast::Str(Vector3 v) {
    return Join({FloatText(v.x), FloatText(v.y), FloatText(v.z)}, "(");
}
std::string ExtensionTypeCast::Str(Vector3Int v) {
    return Join({IntText(v.x), IntText(v.y), IntText(v.z)}, "(");
}
std::string ExtensionTypeCast::Str(Vector4 v) {
    return Join({FloatText(v.x), FloatText(v.y), FloatText(v.z), FloatText(v.w)}, "(");
}
std::string ExtensionTypeCast::Str(Color c) {
    return Join({Fixed3(c.r), Fixed3(c.g), Fixed3(c.b), Fixed3(c.a)}, "RGBA(");
}

Vector2 ExtensionTypeCast::V2(std::string_view text) {
    auto p = Parse<float, 2>(text, "(");
    return {p[0], p[1]};
}
Vector2Int ExtensionTypeCast::V2I(std::string_view text) {
    auto p = Parse<int, 2>(text, "(");
    return {p[0], p[1]};
}
Vector3 ExtensionTypeCast::V3(std::string_view text) {
    auto p = Parse<float, 3>(text, "(");
    return {p[0], p[1], p[2]};
}
Vector3Int ExtensionTypeCast::V3I(std::string_view text) {
    auto p = Parse<int, 3>(text, "(");
    return {p[0], p[1], p[2]};
}
Vector4 ExtensionTypeCast::V4(std::string_view text) {
    auto p = Parse<float, 4>(text, "(");
    return {p[0], p[1], p[2], p[3]};
}
Color ExtensionTypeCast::Col(std::string_view text) {
    auto p = Parse<float, 4>(text, "RGBA(");
    return {p[0], p[1], p[2], p[3]};
}

bool ExtensionTypeCast::B(Data key) { return ExtensionData::Get<bool>(key); }
int ExtensionTypeCast::I(Data key) { return ExtensionData::Get<int>(key); }
float ExtensionTypeCast::F(Data key) { return ExtensionData::Get<float>(key); }
std::string ExtensionTypeCast::Str(Data key) { return ExtensionData::Get<std::string>(key); }
Vector2 ExtensionTypeCast::V2(Data key) { return ExtensionData::Get<Vector2>(key); }
Vector2Int ExtensionTypeCast::V2I(Data key) { return ExtensionData::Get<Vector2Int>(key); }
Vector3 ExtensionTypeCast::V3(Data key) { return ExtensionData::Get<Vector3>(key); }
Vector3Int ExtensionTypeCast::V3I(Data key) { return ExtensionData::Get<Vector3Int>(key); }
Vector4 ExtensionTypeCast::V4(Data key) { return ExtensionData::Get<Vector4>(key); }
Color ExtensionTypeCast::Col(Data key) { return ExtensionData::Get<Color>(key); }
