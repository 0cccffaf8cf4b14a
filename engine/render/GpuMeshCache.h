// The GPU copies of meshes: one vertex array per mesh and form (shared vertices, or split per
// face for flat shading), uploaded on first use and again only when the mesh's version
// changes; freed when the mesh is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/MeshVertexData.h"

namespace engine {

class Mesh;

struct GpuMesh {
    using Range = MeshVertexData::Range;
    unsigned vao = 0, vbo = 0, ibo = 0;
    unsigned indexType = 0;  // GL_UNSIGNED_SHORT or GL_UNSIGNED_INT
    std::uint64_t version = 0;
    int uploads = 0;
    std::vector<Range> subMeshes;
};

class GpuMeshCache {
public:
    // instanceBuffer: bound to the per-instance matrix attributes (4..7) of every array.
    explicit GpuMeshCache(unsigned instanceBuffer) : instanceBuffer_(instanceBuffer) {}
    ~GpuMeshCache();  // needs the GL context current
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The up-to-date GPU copy (perFace: split per face, face normals); *uploaded tells
    // whether this call sent it.
    const GpuMesh& Get(const Mesh& mesh, bool perFace, bool* uploaded);
    void Release(std::uint64_t meshId);  // both forms
    size_t size() const { return meshes_.size(); }

private:
    void Upload(const Mesh& mesh, bool perFace, GpuMesh& g);

    unsigned instanceBuffer_;
    std::unordered_map<std::uint64_t, GpuMesh> meshes_;  // by mesh id * 2 + per face
    MeshVertexData scratch_;
};

}  // namespace engine
