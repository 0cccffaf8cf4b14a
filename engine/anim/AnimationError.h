// The error thrown when animation data (curves, clips, controllers) is malformed; the message
// names the source and the field so a content author can find the fault.
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

class AnimationError : public std::runtime_error {
public:
    explicit AnimationError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
