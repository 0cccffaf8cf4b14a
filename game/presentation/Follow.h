// Keeps its object on a target every frame (name labels ride above their characters this way).
#pragma once

#include "engine/core/Object.h"
#include "game/base/MB.h"

namespace engine {
class Transform;
}

class Follow : public MB {
public:
    engine::Ref<engine::Transform> followTf;  // optional: nothing moves without one

    void Update() override;

    static void Register();  // its fields, for content
};
