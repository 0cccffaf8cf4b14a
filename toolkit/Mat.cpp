/*
 * Looks up a material of an object by the start of its name and sets a material's rendering mode;
 * given a null object or material, both do nothing.
 */
#include "toolkit/Mat.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

engine::Material* Mat::FindName(const engine::GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    if (!renderer) return nullptr;
    for (engine::Material* m : renderer->materials())
        if (m && std::string_view(m->name).starts_with(name)) return m;
    return nullptr;
}

void Mat::RenMode(engine::Material* mat, RenderingMode rm) {
    if (mat) mat->SetRenderingMode(rm);
}
