#include "engine/render/GpuMeshCache.h"

#include <GLES3/gl3.h>

#include "engine/mesh/Mesh.h"

namespace engine {

namespace {
constexpr int kStride = MeshVertexData::kStride;

// Gives the two forms neighbouring keys: mesh 3 uses 6 for shared vertices and 7 for per face, so
// no two meshes collide.
std::uint64_t KeyOf(std::uint64_t meshId, bool perFace) { return meshId * 2 + (perFace ? 1 : 0); }

void Free(GpuMesh& g) {
    if (g.vao) glDeleteVertexArrays(1, &g.vao);
    if (g.vbo) glDeleteBuffers(1, &g.vbo);
    if (g.ibo) glDeleteBuffers(1, &g.ibo);
    g = GpuMesh{};
}
}  // namespace

GpuMeshCache::~GpuMeshCache() {
    for (auto& [id, g] : meshes_) Free(g);
}

void GpuMeshCache::Release(std::uint64_t meshId) {
    for (bool perFace : {false, true}) {
        auto it = meshes_.find(KeyOf(meshId, perFace));
        if (it == meshes_.end()) continue;
        Free(it->second);
        meshes_.erase(it);
    }
}

const GpuMesh& GpuMeshCache::Get(const Mesh& mesh, bool perFace, bool* uploaded) {
    // Inserts an empty entry on first use, which the zero vao below reveals. The returned
    // reference survives later insertions, but not a Release of this mesh.
    GpuMesh& g = meshes_[KeyOf(mesh.id(), perFace)];
    bool send = g.vao == 0 || g.version != mesh.version();
    if (send) Upload(mesh, perFace, g);
    if (uploaded) *uploaded = send;
    return g;
}

void GpuMeshCache::Upload(const Mesh& mesh, bool perFace, GpuMesh& g) {
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, kStride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                              reinterpret_cast<void*>(24));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(GLuint(4 + c));
            glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, 64,
                                  reinterpret_cast<void*>(uintptr_t(c * 16)));
            glVertexAttribDivisor(GLuint(4 + c), 1);
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    } else {
        glBindVertexArray(g.vao);
    }
    g.version = mesh.version();
    g.uploads++;
    // A mesh that keeps changing (a shape tuned live) gets a buffer meant for it.
    GLenum usage = g.uploads > 2 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;

    scratch_.Build(mesh, perFace);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.vertices.size()), scratch_.vertices.data(),
                 usage);
    g.indexType = scratch_.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    g.subMeshes = scratch_.subMeshes;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(scratch_.indices.size()),
                 scratch_.indices.data(), usage);
    glBindVertexArray(0);
}

}  // namespace engine
