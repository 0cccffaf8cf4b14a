#include "engine/render/MeshFilter.h"

namespace engine {

Mesh* MeshFilter::mesh() {
    if (!sharedMesh) sharedMesh = std::make_shared<Mesh>();
    return sharedMesh.get();
}

}  // namespace engine
