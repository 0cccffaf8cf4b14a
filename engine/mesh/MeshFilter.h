// Holds the mesh a game object shows; the MeshRenderer beside it draws that mesh.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/mesh/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : sharedMesh(std::move(m)) {}
    static void Register();  // its fields, for content

    std::shared_ptr<Mesh> sharedMesh;  // shared with every other filter that holds it

    // The mesh, an empty one made for this filter when there is none.
    Mesh* mesh();
};

}  // namespace engine
