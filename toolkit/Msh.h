// Msh: triangle meshes built in code: box, cone or cylinder, latitude-longitude sphere,
// icosphere, torus, solid of revolution from a profile, pie-sector or circle-segment prism,
// and a road strip. Each builder clears the mesh and fills it again.
//
// Counts (sides, segments, rings, subdivisions) are bounded: a negative count or one above its
// maximum is refused from content and code alike. The builder then logs an error, leaves the
// mesh empty and returns false. Counts too small to make a shape (no sides) give an empty mesh
// quietly and return true.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "toolkit/Tf.h"
#include "toolkit/Types.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

struct Msh {
    // Grid offsets of the six corners of the two triangles that cover a quad.
    static constexpr std::array<int, 6> UvUArr{0, 0, 1, 1, 0, 1};
    static constexpr std::array<int, 6> UvVArr{0, 1, 0, 0, 1, 1};

    // When mesh is empty: a new mesh, made the shared mesh of go's filter; go's renderer gets a
    // "Standard" material if it has none. A filter or renderer go lacks is added.
    static void Init(std::shared_ptr<engine::Mesh>& mesh, engine::GameObject* go);
    // Makes mesh go's filter's shared mesh, adding a filter, and a "Standard" renderer, as Init
    // does.
    static void Attach(const std::shared_ptr<engine::Mesh>& mesh, engine::GameObject* go);

    // Filling; each clears the mesh first.
    static void VsTs(engine::Mesh& mesh, const std::vector<Vector3>& vs,
                     const std::vector<int>& ts);
    static void VsTsRn(engine::Mesh& mesh, const std::vector<Vector3>& vs,
                       const std::vector<int>& ts);
    static void VsTsRn2(engine::Mesh& mesh, const std::vector<Vector3>& vs,
                        const std::vector<int>& ts);  // flat
    static void VsTsUv(engine::Mesh& mesh, const std::vector<Vector3>& vs,
                       const std::vector<int>& ts, const std::vector<Vector2>& uv);
    static void VsTsUvRn(engine::Mesh& mesh, const std::vector<Vector3>& vs,
                         const std::vector<int>& ts, const std::vector<Vector2>& uv);
    static void VsTsUvRn2(engine::Mesh& mesh, const std::vector<Vector3>& vs,
                          const std::vector<int>& ts,
                          const std::vector<Vector2>& uv);  // flat
    static void VsTsNs(engine::Mesh& mesh, const std::vector<Vector3>& vs,
                       const std::vector<int>& ts, const std::vector<Vector3>& ns);
    static void VsTsNsUv(engine::Mesh& mesh, const std::vector<Vector3>& vs,
                         const std::vector<int>& ts, const std::vector<Vector3>& ns,
                         const std::vector<Vector2>& uv);

    // Scale, then rotate by tf.r, then move by tf.t; normals rotated and made unit length.
    static void UpdTf(engine::Mesh& mesh, const Tf& tf);

    static constexpr int kMaxSegments = 1024;   // sides, segments and rings of every builder
    static constexpr int kMaxSubdivisions = 8;  // icosphere: 20 * 4^7 faces at most

    static void Box(engine::Mesh& mesh, Vector3 size);
    static bool Cone(engine::Mesh& mesh, int vertices, float radius1, float radius2, float depth,
                     bool isVertexNormal);
    static bool UvSphere(engine::Mesh& mesh, int segments, int rings, float radius,
                         bool isVertexNormal);
    static bool IcoSphere(engine::Mesh& mesh, int subdivisions, float radius);
    static bool Torus(engine::Mesh& mesh, int majorSegments, int minorSegments, float majorRadius,
                      float minorRadius, bool isVertexNormal);
    // points: the profile as (radius, height).
    static bool RotModel(engine::Mesh& mesh, bool isFill, bool isDisUv, int n,
                         const std::vector<Vector2>& points, const Tf& tf);
    static bool SectorSegment(engine::Mesh& mesh, float r, float h, float dy, float staAng,
                              float ang, int n, bool isSegment);
    // The icosphere's shared edge midpoint of vertices p1 and p2 (added on first use).
    static int GetMidPntIdx(int p1, int p2, std::vector<Vector3>& vs,
                            std::unordered_map<std::int64_t, int>& dic, float r);
    // A strip of width size.x along the points (closed when isLoop), moved by dPos; with
    // size.y > 0 the strip stands that high on side walls.
    static void Road(engine::Mesh& mesh, bool isLoop, const std::vector<Vector3>& points,
                     Vector3 dPos, Vector2 size);
};
