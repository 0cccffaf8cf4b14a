// Registers the mesh module's types with the field registry: the mesh asset and MeshFilter.
#pragma once

namespace engine {

void RegisterMeshTypes();

}  // namespace engine
