// The project's physics settings, read from content: gravity and the layer pairs that do
// not collide. The file is {"gravity": [0, -9.81, 0], "ignore": [[8, 12], ...]}; both keys
// are optional and a missing file means the defaults.
#pragma once

#include <string>

#include "engine/math/Vector3.h"
#include "engine/physics/LayerMatrix.h"

namespace engine {

struct PhysicsSettings {
    Vector3 gravity{0, -9.81f, 0};
    LayerMatrix layers;

    // Fills out from the file. A missing file leaves the defaults and returns true; a
    // malformed one leaves the defaults, sets error to a message naming the file and returns false.
    static bool Load(const std::string& path, PhysicsSettings& out, std::string& error);
    // The same from text already read (path only names it in messages).
    static bool Parse(const std::string& text, const std::string& path, PhysicsSettings& out, std::string& error);
};

}  // namespace engine
