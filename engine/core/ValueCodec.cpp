#include "engine/core/ValueCodec.h"

#include <cmath>
#include <cstdlib>

#include "engine/core/ContentJson.h"

namespace engine {

const char* ValueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bool:
            return "bool";
        case ValueKind::Int:
            return "int";
        case ValueKind::Float:
            return "float";
        case ValueKind::String:
            return "string";
        case ValueKind::Enum:
            return "enum";
        case ValueKind::Vector2:
            return "Vector2";
        case ValueKind::Vector3:
            return "Vector3";
        case ValueKind::Vector4:
            return "Vector4";
        case ValueKind::Vector2Int:
            return "Vector2Int";
        case ValueKind::Vector3Int:
            return "Vector3Int";
        case ValueKind::Quaternion:
            return "Quaternion";
        case ValueKind::Color:
            return "Color";
        case ValueKind::List:
            return "List";
        case ValueKind::ObjectRef:
            return "Ref";
        case ValueKind::AssetRef:
            return "Asset";
        case ValueKind::Struct:
            return "struct";
    }
    return "?";
}

std::string ValueType::name() const {
    switch (kind) {
        case ValueKind::Float:
            return type == std::type_index(typeid(double)) ? "double" : "float";
        case ValueKind::Enum:
        case ValueKind::Struct:
            return detail::TypeNameOf(subject);
        case ValueKind::List:
            return "List<" + (element ? element->name() : std::string("?")) + ">";
        case ValueKind::ObjectRef:
            return "Ref<" + detail::TypeNameOf(subject) + ">";
        case ValueKind::AssetRef:
            return "Asset<" + detail::TypeNameOf(subject) + ">";
        default:
            return ValueKindName(kind);
    }
}

namespace {

std::string Describe(const nlohmann::json& j) {
    std::string what;
    switch (j.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            what = "a boolean";
            break;
        case nlohmann::json::value_t::string:
            what = "a string";
            break;
        case nlohmann::json::value_t::array:
            what = "a list";
            break;
        case nlohmann::json::value_t::object:
            what = "an object";
            break;
        default:
            what = "a number";
            break;
    }
    return what + " " + ContentJson::Short(j);
}

}  // namespace

bool ReadContext::Expected(std::string_view what, const nlohmann::json& got) {
    return Fail(ContentError::Kind::BadValue,
                "expected " + std::string(what) + ", got " + Describe(got));
}

namespace detail {

bool ReadInteger(const nlohmann::json& j, long long lo, unsigned long long hi, long long& out,
                 ReadContext& ctx) {
    if (!j.is_number_integer()) return ctx.Expected("an integer", j);
    bool ok;
    if (j.is_number_unsigned()) {
        unsigned long long u = j.get<unsigned long long>();
        ok = u <= hi && u <= (unsigned long long)std::numeric_limits<long long>::max();
        out = ok ? (long long)u : 0;
    } else {
        long long v = j.get<long long>();
        ok = v >= lo && (v < 0 || (unsigned long long)v <= hi);
        out = v;
    }
    if (!ok)
        return ctx.Fail(ContentError::Kind::BadValue, "integer " + j.dump() + " is out of range [" +
                                                          std::to_string(lo) + ", " +
                                                          std::to_string(hi) + "]");
    return true;
}

bool OutOfRange(const nlohmann::json& j, ReadContext& ctx) {
    return ctx.Fail(ContentError::Kind::BadValue,
                    "the number " + ContentJson::Short(j) + " is out of range for a float");
}

bool ReadNumbers(const nlohmann::json& j, int n, bool integers, double* out, ReadContext& ctx) {
    std::string what = "a list of " + std::to_string(n) + (integers ? " integers" : " numbers");
    if (!j.is_array() || int(j.size()) != n) return ctx.Expected(what, j);
    for (int i = 0; i < n; ++i) {
        const auto& e = j[size_t(i)];
        if (integers ? !e.is_number_integer() : !e.is_number()) return ctx.Expected(what, j);
        out[i] = e.get<double>();
        // The components are ints or floats: a value beyond them would be undefined or infinite.
        double most = integers ? double(std::numeric_limits<int>::max())
                               : double(std::numeric_limits<float>::max());
        double least = integers ? double(std::numeric_limits<int>::min()) : -most;
        if (!(out[i] >= least && out[i] <= most))
            return ctx.Fail(ContentError::Kind::BadValue,
                            "element " + std::to_string(i) + " (" + ContentJson::Short(e) +
                                ") is out of range for " + (integers ? "an integer" : "a float"));
    }
    return true;
}

bool ReadQuaternion(const nlohmann::json& j, Quaternion& out, ReadContext& ctx) {
    double v[4];
    if (j.is_array() && j.size() == 3) {
        if (!ReadNumbers(j, 3, false, v, ctx)) return false;
        out = Quaternion::Euler(float(v[0]), float(v[1]), float(v[2]));
        return true;
    }
    if (j.is_array() && j.size() == 4) {
        if (!ReadNumbers(j, 4, false, v, ctx)) return false;
        Quaternion q{float(v[0]), float(v[1]), float(v[2]), float(v[3])};
        float length2 = Quaternion::Dot(q, q);
        if (length2 < 1e-12f)
            return ctx.Fail(ContentError::Kind::BadValue, "a zero quaternion is no rotation");
        if (!std::isfinite(length2))  // normalising it would give zeros or NaNs
            return ctx.Fail(ContentError::Kind::BadValue,
                            "the quaternion is too large to normalise");
        out = q.normalized();
        return true;
    }
    return ctx.Expected("Euler angles [x, y, z] or a quaternion [x, y, z, w]", j);
}

bool ReadColor(const nlohmann::json& j, Color& out, ReadContext& ctx) {
    const char* what = "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\" / \"#RRGGBBAA\"";
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return ctx.Expected(what, j);
        float c[4] = {0, 0, 0, 1};
        // The length check leaves an even number of characters after '#', so s[i + 1] stays in
        // bounds. "#FF8000" gives 1, 128/255 and 0, and alpha keeps its initial 1.
        for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
            char pair[3] = {s[i], s[i + 1], 0};
            char* end = nullptr;
            long v = std::strtol(pair, &end, 16);
            if (end != pair + 2) return ctx.Expected(what, j);
            c[k] = float(v) / 255.0f;
        }
        out = Color(c[0], c[1], c[2], c[3]);
        return true;
    }
    double v[4] = {0, 0, 0, 1};
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return ctx.Expected(what, j);
    // Checking for non-numbers first makes the error list the accepted colour forms instead of the
    // plain list text of ReadNumbers. Components are not clamped to 0..1.
    for (const auto& e : j)
        if (!e.is_number()) return ctx.Expected(what, j);
    if (!ReadNumbers(j, int(j.size()), false, v, ctx)) return false;  // a number out of range
    out = Color(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
    return true;
}

}  // namespace detail

}  // namespace engine
