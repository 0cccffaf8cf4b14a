#include "engine/mesh/Mesh.h"

#include "engine/core/Assets.h"
#include "engine/core/ContentError.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::uint64_t nextId = 1;
Mesh::ReleaseHook& releaseHook() {
    static Mesh::ReleaseHook hook;
    return hook;
}
const std::vector<int> kNoTriangles;
}  // namespace

Mesh::Mesh() : id_(nextId++) {}
Mesh::Mesh(std::string n) : name(std::move(n)), id_(nextId++) {}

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
    for (const auto& s : subMeshes_) all.insert(all.end(), s.begin(), s.end());
    return all;
}

void Mesh::setSubMeshCount(int n) {
    subMeshes_.resize(size_t(n < 1 ? 1 : n));
    Touch();
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) return kNoTriangles;
    return subMeshes_[size_t(subMesh)];
}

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

void Mesh::ComputeNormals(const std::vector<Vector3>& vs,
                          const std::vector<std::vector<int>>& subMeshes,
                          std::vector<Vector3>& out) {
    out.assign(vs.size(), Vector3::zero());
    for (const auto& tris : subMeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            size_t a = size_t(tris[i]), b = size_t(tris[i + 1]), c = size_t(tris[i + 2]);
            if (a >= vs.size() || b >= vs.size() || c >= vs.size()) continue;
            // Clockwise front faces: (b - a) x (c - a) points out of the front.
            Vector3 n = Vector3::Cross(vs[b] - vs[a], vs[c] - vs[a]);  // length: twice the area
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
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (const Vector3& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::setBounds(const Bounds& b) {
    bounds_ = b;
    Touch();
}

void Mesh::Clear() {
    vertices_.clear();
    subMeshes_.assign(1, {});
    uv_.clear();
    normals_.clear();
    colors_.clear();
    bounds_ = Bounds();
    Touch();
}

void Mesh::Register() {
    // resources/PATH.json: {"type": "Mesh", "vertices": [[x, y, z], ...], "triangles": [i, ...]}
    // or "subMeshes": [[i, ...], ...] instead of "triangles"; "uv", "normals", "colors" optional
    // (one per vertex); normals are computed when left out.
    Assets::RegisterType<Mesh>(
        "Mesh", [](const nlohmann::json& doc, AssetReader& reader) -> std::shared_ptr<Mesh> {
            for (auto it = doc.begin(); it != doc.end(); ++it)
                if (it.key() != "type" && it.key() != "vertices" && it.key() != "triangles" &&
                    it.key() != "subMeshes" && it.key() != "uv" && it.key() != "normals" &&
                    it.key() != "colors") {
                    reader.Fail(it.key(), "a mesh has no field '" + it.key() + "'",
                                ContentError::Kind::UnknownField);
                    return nullptr;
                }
            auto mesh =
                std::make_shared<Mesh>(reader.path().substr(reader.path().find_last_of('/') + 1));
            std::vector<Vector3> vertices;
            if (!doc.contains("vertices")) {
                reader.Fail("vertices", "a mesh needs its vertices", ContentError::Kind::Malformed);
                return nullptr;
            }
            if (!reader.Read(doc["vertices"], vertices, "vertices")) return nullptr;
            mesh->setVertices(std::move(vertices));
            std::vector<std::vector<int>> subMeshes;
            if (doc.contains("triangles") == doc.contains("subMeshes")) {
                reader.Fail("triangles", "a mesh needs either \"triangles\" or \"subMeshes\"",
                            ContentError::Kind::Malformed);
                return nullptr;
            }
            if (doc.contains("triangles")) {
                subMeshes.emplace_back();
                if (!reader.Read(doc["triangles"], subMeshes[0], "triangles")) return nullptr;
            } else if (!reader.Read(doc["subMeshes"], subMeshes, "subMeshes")) {
                return nullptr;
            }
            mesh->setSubMeshCount(std::max(1, int(subMeshes.size())));
            for (size_t i = 0; i < subMeshes.size(); ++i) {
                const std::string field = doc.contains("triangles")
                                              ? "triangles"
                                              : "subMeshes[" + std::to_string(i) + "]";
                if (subMeshes[i].size() % 3 != 0) {
                    reader.Fail(field, "the index count is not a multiple of three");
                    return nullptr;
                }
                for (size_t k = 0; k < subMeshes[i].size(); ++k)
                    if (subMeshes[i][k] < 0 || subMeshes[i][k] >= mesh->vertexCount()) {
                        reader.Fail(field + "[" + std::to_string(k) + "]",
                                    "index " + std::to_string(subMeshes[i][k]) +
                                        " is outside the " + std::to_string(mesh->vertexCount()) +
                                        " vertices");
                        return nullptr;
                    }
                mesh->SetTriangles(std::move(subMeshes[i]), int(i));
            }
            auto perVertex = [&](const char* key, auto& values, auto set) {
                if (!doc.contains(key)) return true;
                if (!reader.Read(doc[key], values, key)) return false;
                if (int(values.size()) != mesh->vertexCount())
                    return reader.Fail(key, "expected one per vertex (" +
                                                std::to_string(mesh->vertexCount()) + "), got " +
                                                std::to_string(values.size()));
                set(std::move(values));
                return true;
            };
            std::vector<Vector2> uv;
            std::vector<Vector3> normals;
            std::vector<Color> colors;
            if (!perVertex("uv", uv, [&](auto v) { mesh->setUv(std::move(v)); })) return nullptr;
            if (!perVertex("normals", normals, [&](auto v) { mesh->setNormals(std::move(v)); }))
                return nullptr;
            if (!perVertex("colors", colors, [&](auto v) { mesh->setColors(std::move(v)); }))
                return nullptr;
            if (normals.empty() && !doc.contains("normals")) mesh->RecalculateNormals();
            return mesh;
        });
}

}  // namespace engine
