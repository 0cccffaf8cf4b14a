// The count of what the character carries, standing over its head: "7/10" on a light badge,
// and a bright, solid "FULL" once the stack is at capacity. Shown only during play.
#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "game/base/MB.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class CarriedCount : public MB {
public:
    static void Register();  // its fields, for content

    engine::Ref<engine::Text> label;
    engine::Ref<engine::Image> badge;
    Color countText{0.14f, 0.25f, 0.3f, 1};  // on the light badge
    Color countBadge{1, 1, 1, 0.95f};
    Color fullText{1, 1, 1, 1};
    Color fullBadge{0.79f, 0.23f, 0.21f, 1};

    void LateUpdate() override;  // after the character moved this frame

    static std::string Format(int carried, int capacity);  // "7/10", "FULL" at capacity
};
