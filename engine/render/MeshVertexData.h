// The bytes a mesh's GPU copy is made of: interleaved position, normal and colour per vertex
// and the indices of every sub-mesh. The per-face form gives every triangle three vertices of
// its own carrying the triangle's normal, which is what flat shading draws from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Mesh;

struct MeshVertexData {
    static constexpr int kStride = 28;  // position (3 floats), normal (3 floats), colour (4 bytes)

    struct Range {
        std::size_t offset = 0;  // bytes into the indices
        int count = 0;           // 0: nothing to draw (empty or bad indices)
    };

    std::vector<unsigned char> vertices;
    std::vector<unsigned char> indices;
    std::vector<Range> subMeshes;
    int vertexCount = 0;
    int indexSize = 2;  // bytes: 2 up to 65536 vertices, else 4

    // Refills from mesh. A sub-mesh that indexes past the vertices is logged and left empty.
    void Build(const Mesh& mesh, bool perFace);

    Vector3 Position(int vertex) const;
    Vector3 Normal(int vertex) const;
    std::uint32_t Index(std::size_t at) const;  // the at-th index over all sub-meshes
};

}  // namespace engine
