// Mat: material helpers over the engine's materials: find one of an object's materials by
// name prefix, and switch a material between the four rendering modes.
#pragma once

#include <string_view>

#include "engine/render/Material.h"

namespace engine {
class GameObject;
}

using RenderingMode = engine::RenderingMode;

struct Mat {
    // The first of go's renderer's materials whose name starts with name; null when none
    // (or when go has no renderer). The renderer's own copy, so changes touch only go.
    static engine::Material* FindName(const engine::GameObject* go, std::string_view name);
    // Blend factors, depth write, alpha keywords and render queue of the mode; any value that
    // is not one of the four modes changes nothing.
    static void RenMode(engine::Material* mat, RenderingMode rm);
};
