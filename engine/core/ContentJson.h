// Reading and showing the JSON of content files with the limits every content file obeys:
// nesting at most kMaxDepth levels deep, no key twice in one object, every number fitting a
// double. Both work without recursion, so no file, however deep or long, can overflow the
// stack, and no value, however large, is copied whole into a message.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/ContentError.h"

namespace engine {

struct ContentJson {
    static constexpr int kMaxDepth = 128;  // arrays and objects inside each other

    // Parses `text` (comments allowed) into `out`. On failure returns false with `error` set:
    // kind Malformed (or BadValue for a number that does not fit), the message, and where the
    // fault is: the object path, component and field when the text is an object file, else the
    // place inside the value as a field ("levels[2].speed"). error.file is left to the caller.
    static bool Parse(std::string_view text, nlohmann::json& out, ContentError& error);

    // A one-line compact rendering of `j` of at most `limit` characters ("..." when cut).
    static std::string Short(const nlohmann::json& j, std::size_t limit = 60);
};

}  // namespace engine
