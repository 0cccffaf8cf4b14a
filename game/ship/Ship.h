// The level's ship, created complete on its island's cradle. Building it part by part, the
// launch and the sailing come with the ship's own components; this holds what the template
// sets and what the character needs to find it.
#pragma once

#include "game/core/MB.h"

namespace engine {
class Transform;
}

class Ship : public MB {
public:
    int ItemToPartRatio = 1;                    // parts each delivered item builds
    engine::Transform* playerSeat = nullptr;    // where the character jumps to
    engine::Transform* depthMasktf = nullptr;   // shown once the ship is finished; may be empty

    static void Register();  // its fields, for content
};
