#include "engine/mesh/MeshFilter.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    return sharedMesh.get();
}

void MeshFilter::Register() {
    TypeRegistry::Register<MeshFilter>("MeshFilter").Field("sharedMesh", &MeshFilter::sharedMesh);
}

}  // namespace engine
