#include "engine/render/MeshVertexData.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"

namespace engine {

namespace {

unsigned char ToByte(float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Writes kStride bytes: position at 0, normal at 12, colour at 24. The byte buffer promises no
// float alignment, hence memcpy.
void PutVertex(unsigned char* out, Vector3 p, Vector3 n, Color c) {
    float pn[6] = {p.x, p.y, p.z, n.x, n.y, n.z};
    std::memcpy(out, pn, sizeof pn);
    out[24] = ToByte(c.r);
    out[25] = ToByte(c.g);
    out[26] = ToByte(c.b);
    out[27] = ToByte(c.a);
}

Vector3 ReadVector(const unsigned char* at) {
    float f[3];
    std::memcpy(f, at, sizeof f);
    return {f[0], f[1], f[2]};
}

}  // namespace

void MeshVertexData::Build(const Mesh& mesh, bool perFace) {
    const auto& vs = mesh.vertices();
    const size_t n = vs.size();
    const auto& colors = mesh.colors();
    const bool hasColors = colors.size() == n;
    auto colorOf = [&](size_t i) { return hasColors ? colors[i] : Color::white(); };

    // Sub-meshes that can be drawn; the others stay empty.
    std::vector<bool> valid(size_t(mesh.subMeshCount()));
    size_t total = 0;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto& tris = mesh.GetTriangles(s);
        valid[size_t(s)] =
            std::all_of(tris.begin(), tris.end(), [n](int i) { return i >= 0 && size_t(i) < n; });
        if (!valid[size_t(s)])
            Log::Error("Mesh '" + mesh.name + "': sub-mesh " + std::to_string(s) +
                       " indexes past its vertices; it is not drawn");
        else
            total += tris.size();
    }

    vertexCount = perFace ? int(total) : int(n);
    vertices.resize(size_t(vertexCount) * kStride);
    indexSize = vertexCount <= 65536 ? 2 : 4;
    indices.resize(total * size_t(indexSize));
    subMeshes.assign(valid.size(), {});

    if (!perFace) {
        const std::vector<Vector3>* normals = &mesh.normals();
        std::vector<Vector3> computed;
        if (normals->size() != n) {
            Mesh::ComputeNormals(vs, mesh.subMeshes(), computed);
            normals = &computed;
        }
        for (size_t i = 0; i < n; ++i)
            PutVertex(vertices.data() + i * kStride, vs[i], (*normals)[i], colorOf(i));
    }

    size_t at = 0, next = 0;  // byte in the indices, vertex written (per face)
    auto putIndex = [&](std::uint32_t v) {
        if (indexSize == 2) {
            auto s = static_cast<std::uint16_t>(v);
            std::memcpy(indices.data() + at, &s, 2);
        } else {
            std::memcpy(indices.data() + at, &v, 4);
        }
        at += size_t(indexSize);
    };
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        if (!valid[size_t(s)]) continue;
        const auto& tris = mesh.GetTriangles(s);
        subMeshes[size_t(s)] = {at, int(tris.size())};
        if (!perFace) {
            for (int i : tris) putIndex(std::uint32_t(i));
            continue;
        }
        for (size_t t = 0; t + 2 < tris.size(); t += 3) {
            size_t a = size_t(tris[t]), b = size_t(tris[t + 1]), c = size_t(tris[t + 2]);
            // Clockwise front faces: (b - a) x (c - a) points out of the front, as Mesh's normals.
            Vector3 normal = Vector3::Cross(vs[b] - vs[a], vs[c] - vs[a]).normalized();
            for (size_t corner : {a, b, c}) {
                PutVertex(vertices.data() + next * kStride, vs[corner], normal, colorOf(corner));
                putIndex(std::uint32_t(next++));
            }
        }
    }
}

Vector3 MeshVertexData::Position(int vertex) const {
    return ReadVector(vertices.data() + size_t(vertex) * kStride);
}

Vector3 MeshVertexData::Normal(int vertex) const {
    return ReadVector(vertices.data() + size_t(vertex) * kStride + 12);
}

// Here at counts indices, not bytes as Range::offset does.
std::uint32_t MeshVertexData::Index(std::size_t at) const {
    if (indexSize == 2) {
        std::uint16_t s;
        std::memcpy(&s, indices.data() + at * 2, 2);
        return s;
    }
    std::uint32_t v;
    std::memcpy(&v, indices.data() + at * 4, 4);
    return v;
}

}  // namespace engine
