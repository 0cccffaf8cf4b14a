// Reading animation content from JSON with errors that name the source and the field path
// ("Player.json: layers[1].states[0].speed: expected a number, got ..."). Plain values are
// read with the core content reader's rules (ValueCodec), so a number, a flag or a vector is
// accepted or refused with the same words as in any other content file.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationError.h"
#include "engine/math/Math.h"

namespace engine::animjson {

// Where a value sits: the source (a file name) and the path of fields inside it.
struct Where {
    std::string source;
    std::string path;

    Where Field(std::string_view key) const;
    Where Index(size_t i) const;
    std::string str() const;
    [[noreturn]] void Fail(std::string_view message,
                           ContentError::Kind kind = ContentError::Kind::BadValue) const;
};

const nlohmann::json& Require(const nlohmann::json& object, const char* key, const Where& where);
// Throws when the object has a field not in `allowed` (catches misspelt field names).
void OnlyFields(const nlohmann::json& object, std::initializer_list<const char*> allowed,
                const Where& where);
void ExpectObject(const nlohmann::json& j, const Where& where);
void ExpectArray(const nlohmann::json& j, const Where& where);
float Number(const nlohmann::json& j, const Where& where);
bool Boolean(const nlohmann::json& j, const Where& where);
std::string String(const nlohmann::json& j, const Where& where);
Vector3 Vec3(const nlohmann::json& j, const Where& where);
Quaternion Quat(const nlohmann::json& j, const Where& where);  // [x, y, z, w], normalised

// Optional fields: the fallback when absent.
float NumberOr(const nlohmann::json& object, const char* key, float fallback, const Where& where);
bool BooleanOr(const nlohmann::json& object, const char* key, bool fallback, const Where& where);
std::string StringOr(const nlohmann::json& object, const char* key, std::string fallback,
                     const Where& where);

}  // namespace engine::animjson
