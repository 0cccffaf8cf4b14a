#include "engine/anim/AnimJson.h"

#include <cmath>
#include <limits>

#include "engine/core/ValueCodec.h"

namespace engine::animjson {

using nlohmann::json;

// The first key stands alone and later ones get a dot: "layers[1]" then "speed" gives
// "layers[1].speed".
Where Where::Field(std::string_view key) const {
    return {source, path.empty() ? std::string(key) : path + "." + std::string(key)};
}

Where Where::Index(size_t i) const { return {source, path + "[" + std::to_string(i) + "]"}; }

std::string Where::str() const { return path.empty() ? source : source + ": " + path; }

void Where::Fail(std::string_view message, ContentError::Kind kind) const {
    throw AnimationError(kind, source, path, std::string(message));
}

namespace {

// One plain value by the core reader's rules; a refusal becomes this reader's error.
template <class T>
T Read(const json& j, const Where& where) {
    T out{};
    ReadContext ctx;
    if (!ReadValue(j, out, ctx)) {
        // The reader's path is appended without a separator, so it must bring its own leading "."
        // or "[".
        Where at = where;
        at.path += ctx.path;
        at.Fail(ctx.message, ctx.kind);
    }
    return out;
}

}  // namespace

const json& Require(const json& object, const char* key, const Where& where) {
    auto it = object.find(key);
    if (it == object.end())
        where.Fail(std::string("missing field '") + key + "'", ContentError::Kind::Malformed);
    return *it;
}

void OnlyFields(const json& object, std::initializer_list<const char*> allowed,
                const Where& where) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool known = false;
        for (const char* a : allowed) known = known || it.key() == a;
        if (!known)
            where.Fail("unknown field '" + it.key() + "'", ContentError::Kind::UnknownField);
    }
}

void ExpectObject(const json& j, const Where& where) {
    if (!j.is_object()) where.Fail("expected an object", ContentError::Kind::Malformed);
}

void ExpectArray(const json& j, const Where& where) {
    if (!j.is_array()) where.Fail("expected an array", ContentError::Kind::Malformed);
}

float Number(const json& j, const Where& where) {
    float v = Read<float>(j, where);
    if (!std::isfinite(v)) where.Fail("expected a finite number, got " + j.dump());
    return v;
}

bool Boolean(const json& j, const Where& where) { return Read<bool>(j, where); }

std::string String(const json& j, const Where& where) { return Read<std::string>(j, where); }

Vector3 Vec3(const json& j, const Where& where) {
    // The size is checked before indexing because operator[] on a const array does no bounds
    // check.
    if (!j.is_array() || j.size() != 3) where.Fail("expected [x, y, z]");
    return {Number(j[0], where.Index(0)), Number(j[1], where.Index(1)),
            Number(j[2], where.Index(2))};
}

Quaternion Quat(const json& j, const Where& where) {
    if (!j.is_array() || j.size() != 4) where.Fail("expected [x, y, z, w]");
    Quaternion q{Number(j[0], where.Index(0)), Number(j[1], where.Index(1)),
                 Number(j[2], where.Index(2)), Number(j[3], where.Index(3))};
    // Tested before normalizing, which would divide by a length near zero; the limit means a
    // length below 1e-6. Other lengths are accepted, so [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (Quaternion::Dot(q, q) < 1e-12f) where.Fail("a rotation cannot be all zeros");
    return q.normalized();
}

float NumberOr(const json& object, const char* key, float fallback, const Where& where) {
    auto it = object.find(key);
    // Only an absent key gives the fallback; one that is present, even as null, must pass Number.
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

namespace engine {

AnimationError::AnimationError(ContentError::Kind kind, std::string source, std::string field,
                               std::string message)
    : std::runtime_error((source.empty() ? std::string() : source + ": ") +
                         (field.empty() ? std::string() : field + ": ") + message),
      kind_(kind),
      source_(std::move(source)),
      field_(std::move(field)),
      message_(std::move(message)) {}

}  // namespace engine
