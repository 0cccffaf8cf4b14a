#include "engine/render/Mesh.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint64_t nextId = 1;
// A static inside a function is constructed on first use, so the hook exists however early in
// start-up it is needed.
Mesh::ReleaseHook& releaseHook() {
    static Mesh::ReleaseHook hook;
    return hook;
}
// Gives GetTriangles something lasting to refer to when the sub-mesh index is out of range.
const std::vector<int> kNoTriangles;
}  // namespace

Mesh::Mesh() : id_(nextId++) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(nextId++) {}

// The copy takes a new id, so caches keyed by id, such as GpuMeshCache, treat it as a separate
// mesh and destroying one leaves the other's entry alone.
Mesh::Mesh(const Mesh& o)
    : name(o.name),
      id_(nextId++),
      vertices_(o.vertices_),
      subMeshes_(o.subMeshes_),
      uv_(o.uv_),
      normals_(o.normals_),
      colors_(o.colors_),
      bounds_(o.bounds_) {}

Mesh::~Mesh() {
    if (releaseHook()) releaseHook()(id_);
}

void Mesh::SetReleaseHook(ReleaseHook hook) { releaseHook() = std::move(hook); }

void Mesh::setVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    RecalculateBounds();
    Touch();
}

std::vector<int> Mesh::triangles() const {
    if (subMeshes_.size() == 1) return subMeshes_[0];
    std::vector<int> all;
    all.reserve(size_t(indexCount()));
    // The sub-meshes index the same vertex list, so their indices are joined without any offset.
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::setSubMeshCount(int n) {
    // Keeps at least one sub-mesh; growing adds empty ones and shrinking drops the last ones with
    // their triangles.
    subMeshes_.resize(size_t(n < 1 ? 1 : n));
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNoTriangles;
    return subMeshes_[size_t(subMesh)];
}

// Makes every check before the first change, so a refused call leaves the mesh as it was. Without
// resize the sub-mesh must already exist.
bool Mesh::SetTriangles(std::vector<int> t, int subMesh, bool resize) {
    if (subMesh < 0 || (!resize && subMesh >= subMeshCount())) {
        Log::Error("Mesh '" + name + "': no sub-mesh " + std::to_string(subMesh));
        return false;
    }
    if (t.size() % 3 != 0) {
        Log::Error("Mesh '" + name + "': the index count " + std::to_string(t.size()) +
                   " is not a multiple of 3");
        return false;
    }
    for (int i : t)
        if (i < 0 || i >= vertexCount()) {
            Log::Error("Mesh '" + name + "': index " + std::to_string(i) + " is outside the " +
                       std::to_string(vertexCount()) + " vertices");
            return false;
        }
    // Sets the count to exactly subMesh + 1, which can also shrink it: with four sub-meshes and
    // subMesh 1, the last two are dropped.
    if (resize) subMeshes_.resize(size_t(subMesh) + 1);
    subMeshes_[size_t(subMesh)] = std::move(t);
    Touch();
    return true;
}

int Mesh::indexCount() const {
    size_t n = 0;
    for (const auto& s : subMeshes_) n += s.size();
    return int(n);
}

void Mesh::setUv(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Touch();
}

void Mesh::setNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Touch();
}

void Mesh::setColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Touch();
}

void Mesh::ComputeNormals(const std::vector<Vector3>& vs, const std::vector<std::vector<int>>& subMeshes,
                          std::vector<Vector3>& out) {
    out.assign(vs.size(), Vector3::zero());
    // Testing i + 2 against the size skips an incomplete last triple and, unlike size() - 2, can't
    // wrap around on an empty list.
    for (const auto& tris : subMeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            size_t a = size_t(tris[i]), b = size_t(tris[i + 1]), c = size_t(tris[i + 2]);
            // SetTriangles checked the indices, but setVertices may have shortened the list since,
            // so triangles that no longer fit are skipped.
            if (a >= vs.size() || b >= vs.size() || c >= vs.size()) continue;
            // Clockwise front faces: (b - a) x (c - a) points out of the front.
            Vector3 n = Vector3::Cross(vs[b] - vs[a], vs[c] - vs[a]);  // length: twice the area
            // Added unnormalized, so larger triangles weigh more at a shared vertex. Corners
            // (0,0,0), (0,1,0) and (1,0,0) give (0,0,-1), of length 1 for an area of one half.
            out[a] += n;
            out[b] += n;
            out[c] += n;
        }
    for (auto& n : out) n = n.normalized();
}

void Mesh::RecalculateNormals() {
    ComputeNormals(vertices_, subMeshes_, normals_);
    Touch();
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starts from a real vertex, not from zero: vertices with x from 5 to 8 would otherwise get
    // bounds reaching back to 0.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::setBounds(const Bounds& b) {
    // Holds only until setVertices, RecalculateBounds or Clear next sets the bounds.
    bounds_ = b;
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    // Leaves one empty sub-mesh, the same minimum that setSubMeshCount keeps.
    subMeshes_.assign(1, {});
    uv_.clear();
    normals_.clear();
    colors_.clear();
    bounds_ = Bounds();
    Touch();
}

}  // namespace engine
