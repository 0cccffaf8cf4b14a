#include "engine/mesh/MeshTypes.h"

#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"

namespace engine {

void RegisterMeshTypes() {
    Mesh::Register();
    MeshFilter::Register();
}

}  // namespace engine
