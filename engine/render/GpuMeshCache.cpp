#include "engine/render/GpuMeshCache.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"

namespace engine {

namespace {
// Interleaved: position (3 floats), normal (3 floats), colour (4 bytes).
constexpr int kStride = 28;

unsigned char ToByte(float v) { return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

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
    auto it = meshes_.find(meshId);
    if (it == meshes_.end()) return;
    Free(it->second);
    meshes_.erase(it);
}

const GpuMesh& GpuMeshCache::Get(const Mesh& mesh, bool* uploaded) {
    GpuMesh& g = meshes_[mesh.id()];
    bool send = g.vao == 0 || g.version != mesh.version();
    if (send) Upload(mesh, g);
    if (uploaded) *uploaded = send;
    return g;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& g) {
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
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride, reinterpret_cast<void*>(24));
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        for (int c = 0; c < 4; ++c) {
            glEnableVertexAttribArray(GLuint(4 + c));
            glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, 64, reinterpret_cast<void*>(uintptr_t(c * 16)));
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

    const auto& vs = mesh.vertices();
    const size_t n = vs.size();
    const std::vector<Vector3>* normals = &mesh.normals();
    std::vector<Vector3> computed;
    if (normals->size() != n) {
        Mesh::ComputeNormals(vs, mesh.subMeshes(), computed);
        normals = &computed;
    }
    const auto& colors = mesh.colors();
    bool hasColors = colors.size() == n;
    vertexScratch_.resize(n * kStride);
    unsigned char* out = vertexScratch_.data();
    for (size_t i = 0; i < n; ++i, out += kStride) {
        float pn[6] = {vs[i].x, vs[i].y, vs[i].z, (*normals)[i].x, (*normals)[i].y, (*normals)[i].z};
        std::memcpy(out, pn, sizeof pn);
        Color c = hasColors ? colors[i] : Color::white();
        out[24] = ToByte(c.r);
        out[25] = ToByte(c.g);
        out[26] = ToByte(c.b);
        out[27] = ToByte(c.a);
    }
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexScratch_.size()), vertexScratch_.data(), usage);

    bool shortIndices = n <= 65536;
    size_t indexSize = shortIndices ? 2 : 4;
    g.indexType = shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    g.subMeshes.assign(size_t(mesh.subMeshCount()), {});
    indexScratch_.resize(size_t(mesh.indexCount()) * indexSize);
    size_t at = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        bool valid = std::all_of(tris.begin(), tris.end(), [n](int i) { return i >= 0 && size_t(i) < n; });
        if (!valid) {
            Log::Error("Mesh '" + mesh.name + "': sub-mesh " + std::to_string(s) +
                       " indexes past its vertices; it is not drawn");
            continue;
        }
        g.subMeshes[size_t(s)] = {at, int(tris.size())};
        for (int i : tris) {
            if (shortIndices) {
                auto v = static_cast<std::uint16_t>(i);
                std::memcpy(indexScratch_.data() + at, &v, 2);
            } else {
                auto v = static_cast<std::uint32_t>(i);
                std::memcpy(indexScratch_.data() + at, &v, 4);
            }
            at += indexSize;
        }
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(at), indexScratch_.data(), usage);
    glBindVertexArray(0);
}

}  // namespace engine
