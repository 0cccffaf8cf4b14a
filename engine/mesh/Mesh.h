// A triangle mesh asset: positions, triangle indices (one list per sub-mesh), optional uv,
// normals and colours, and bounds. Shared between renderers; the GPU copy follows version().
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Mesh {
public:
    static void Register();  // the mesh asset type, for content

    Mesh();
    explicit Mesh(std::string name);
    Mesh(const Mesh& other);  // a copy with its own id (a fresh GPU copy)
    Mesh& operator=(const Mesh&) = delete;
    ~Mesh();

    std::string name;

    std::uint64_t id() const { return id_; }            // unique for the process
    std::uint64_t version() const { return version_; }  // bumped by every change

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void setVertices(std::vector<Vector3> v);  // bounds follow
    int vertexCount() const { return int(vertices_.size()); }

    // Every sub-mesh's indices in order; setTriangles makes a single sub-mesh.
    std::vector<int> triangles() const;
    bool setTriangles(std::vector<int> t) { return SetTriangles(std::move(t), 0, true); }
    int subMeshCount() const { return int(subMeshes_.size()); }
    void setSubMeshCount(int n);  // at least 1
    const std::vector<int>& GetTriangles(int subMesh) const;
    // False (and logged, nothing changed) when an index is outside the vertices or the count
    // is not a multiple of three. resize: drop the other sub-meshes (setTriangles).
    bool SetTriangles(std::vector<int> t, int subMesh, bool resize = false);
    int indexCount() const;  // over all sub-meshes

    // Optional per-vertex data: empty or one entry per vertex (other sizes are ignored).
    const std::vector<Vector2>& uv() const { return uv_; }
    void setUv(std::vector<Vector2> uv);
    const std::vector<Vector3>& normals() const { return normals_; }
    void setNormals(std::vector<Vector3> n);
    const std::vector<Color>& colors() const { return colors_; }
    void setColors(std::vector<Color> c);

    // Area-weighted normals from the triangles: smooth where triangles share vertices.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& bounds() const { return bounds_; }
    void setBounds(const Bounds& b);

    void Clear();  // vertices, indices, uv, normals, colours; one empty sub-mesh stays

    // The same normals as RecalculateNormals, into out (the renderer uses it for meshes
    // given without normals).
    static void ComputeNormals(const std::vector<Vector3>& vs,
                               const std::vector<std::vector<int>>& subMeshes,
                               std::vector<Vector3>& out);
    const std::vector<std::vector<int>>& subMeshes() const { return subMeshes_; }

    // Told the id of every mesh destroyed, so the renderer can free its GPU copy.
    using ReleaseHook = std::function<void(std::uint64_t id)>;
    static void SetReleaseHook(ReleaseHook hook);

private:
    void Touch() { ++version_; }

    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::vector<Vector3> vertices_;
    std::vector<std::vector<int>> subMeshes_{1};
    std::vector<Vector2> uv_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    Bounds bounds_;
};

}  // namespace engine
