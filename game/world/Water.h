// Marks a water volume and names the collider that holds the ship back; no behaviour of its own.
#pragma once

#include "engine/core/Component.h"

namespace engine {
class Transform;
}

class Water : public engine::Component {
public:
    engine::Transform* barrier = nullptr;

    static void Register();  // its fields, for content
};
