// The error thrown when animation data (curves, clips, controllers) is malformed. Read from
// content, it carries the parts of a content error (kind, source file, field path inside it
// and the bare message), so the asset loader reports it as it reports any other content fault.
#pragma once

#include <stdexcept>
#include <string>

#include "engine/core/ContentError.h"

namespace engine {

class AnimationError : public std::runtime_error {
public:
    // A fault found in code (no file or field behind it).
    explicit AnimationError(const std::string& message)
        : std::runtime_error(message), message_(message) {}
    // A fault in content: what() reads "SOURCE: FIELD: MESSAGE".
    AnimationError(ContentError::Kind kind, std::string source, std::string field,
                   std::string message);

    ContentError::Kind kind() const { return kind_; }
    const std::string& source() const { return source_; }
    const std::string& field() const {
        return field_;
    }  // "layers[1].states[0].speed"; "" for the whole
    const std::string& message() const { return message_; }  // without source and field

private:
    ContentError::Kind kind_ = ContentError::Kind::BadValue;
    std::string source_, field_, message_;
};

}  // namespace engine
