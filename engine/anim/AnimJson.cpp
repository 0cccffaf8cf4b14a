#include "engine/anim/AnimJson.h"

#include <cmath>
#include <limits>

namespace engine::animjson {

using nlohmann::json;

Where Where::Field(std::string_view key) const {
    return {source, path.empty() ? std::string(key) : path + "." + std::string(key)};
}

Where Where::Index(size_t i) const { return {source, path + "[" + std::to_string(i) + "]"}; }

std::string Where::str() const { return path.empty() ? source : source + ": " + path; }

void Where::Fail(std::string_view message) const {
    throw AnimationError(str() + ": " + std::string(message));
}

const json& Require(const json& object, const char* key, const Where& where) {
    auto it = object.find(key);
    if (it == object.end()) where.Fail(std::string("missing field '") + key + "'");
    return *it;
}

void OnlyFields(const json& object, std::initializer_list<const char*> allowed,
                const Where& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known) where.Fail("unknown field '" + it.key() + "'");
    }
}

void ExpectObject(const json& j, const Where& where) {
    if (!j.is_object()) where.Fail("expected an object");
}

void ExpectArray(const json& j, const Where& where) {
    if (!j.is_array()) where.Fail("expected an array");
}

float Number(const json& j, const Where& where) {
    if (!j.is_number()) where.Fail("expected a number");
    double v = j.get<double>();  // checked before narrowing: a float cannot hold every double
    if (!(std::abs(v) <= double(std::numeric_limits<float>::max()))) where.Fail("expected a finite number");
    return float(v);
}

bool Boolean(const json& j, const Where& where) {
    if (!j.is_boolean()) where.Fail("expected true or false");
    return j.get<bool>();
}

std::string String(const json& j, const Where& where) {
    if (!j.is_string()) where.Fail("expected a string");
    return j.get<std::string>();
}

Vector3 Vec3(const json& j, const Where& where) {
    if (!j.is_array() || j.size() != 3) where.Fail("expected [x, y, z]");
    return {Number(j[0], where.Index(0)), Number(j[1], where.Index(1)),
            Number(j[2], where.Index(2))};
}

Quaternion Quat(const json& j, const Where& where) {
    if (!j.is_array() || j.size() != 4) where.Fail("expected [x, y, z, w]");
    Quaternion q{Number(j[0], where.Index(0)), Number(j[1], where.Index(1)),
                 Number(j[2], where.Index(2)), Number(j[3], where.Index(3))};
    if (Quaternion::Dot(q, q) < 1e-12f) where.Fail("a rotation cannot be all zeros");
    return q.normalized();
}

float NumberOr(const json& object, const char* key, float fallback, const Where& where) {
    auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, where.Field(key));
}

bool BooleanOr(const json& object, const char* key, bool fallback, const Where& where) {
    auto it = object.find(key);
    return it == object.end() ? fallback : Boolean(*it, where.Field(key));
}

std::string StringOr(const json& object, const char* key, std::string fallback,
                     const Where& where) {
    auto it = object.find(key);
    return it == object.end() ? fallback : String(*it, where.Field(key));
}

}  // namespace engine::animjson
