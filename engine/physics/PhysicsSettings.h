// The project's physics settings, read from content: gravity, the layer names and the layer
// pairs that do not collide. The file is {"gravity": [0, -9.81, 0], "layers": {"Default": 0,
// "Item": 12, ...}, "ignore": [[8, 12], ...]}; every key is optional and a missing file means
// the defaults (no layer names).
#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMatrix.h"
#include "engine/physics/LayerNames.h"

namespace engine {

struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    LayerMatrix layers;
    LayerNames names;

    // Fills out from the file. A missing file leaves the defaults and returns true; a
    // malformed one leaves the defaults, sets error to a message naming the file and returns false.
    static bool Load(const std::string& path, PhysicsSettings& out, std::string& error);
    // The same from text already read (path only names it in messages).
    static bool Parse(const std::string& text, const std::string& path, PhysicsSettings& out,
                      std::string& error);
};

}  // namespace engine
