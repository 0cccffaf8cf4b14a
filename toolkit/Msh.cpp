#include "toolkit/Msh.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "toolkit/V3.h"

using engine::Mesh;

namespace {

constexpr float kDegToRad = 0.017453292f;

// Angles in this code are in degrees; these two convert them, so Cos(180) is -1.
float Cos(float deg) { return std::cos(deg * kDegToRad); }
float Sin(float deg) { return std::sin(deg * kDegToRad); }

// False, with a logged error and an empty mesh, when a count is negative or above `most`.
bool CountFits(Mesh& mesh, const char* builder, const char* what, int count, int most) {
    if (count >= 0 && count <= most) return true;
    engine::Log::Error(std::string("Msh::") + builder + ": " + what + " must be 0 to " +
                       std::to_string(most) + ", got " + std::to_string(count) +
                       "; the mesh is left empty");
    mesh.Clear();
    return false;
}

// One vertex (and texture coordinate) per triangle corner, triangles 0, 1, 2, ...
void Unshare(const std::vector<Vector3>& vs, const std::vector<int>& ts,
             std::vector<Vector3>& outVs, std::vector<int>& outTs) {
    outVs.resize(ts.size());
    outTs.resize(ts.size());
    for (size_t i = 0; i < ts.size(); ++i) {
        outVs[i] = vs[size_t(ts[i])];
        outTs[i] = int(i);
    }
}

}  // namespace

void Msh::Init(std::shared_ptr<Mesh>& mesh, engine::GameObject* go) {
    // A mesh that exists is left as it is and is not attached again, so a caller may run this
    // before each refill.
    if (mesh) return;
    mesh = std::make_shared<Mesh>();
    Attach(mesh, go);
}

void Msh::Attach(const std::shared_ptr<Mesh>& mesh, engine::GameObject* go) {
    // With no object Init still leaves its caller a usable mesh; it is just not shown anywhere.
    if (!go) return;
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (!filter) filter = go->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = mesh;
    auto* renderer = go->GetComponent<engine::MeshRenderer>();
    if (!renderer) renderer = go->AddComponent<engine::MeshRenderer>();
    // A material already set is kept, so attaching a rebuilt mesh does not undo a chosen look.
    if (!renderer->sharedMaterial())
        renderer->setSharedMaterial(std::make_shared<engine::Material>(
            *engine::Material::ShaderFromName("Standard"), Color::white(), "Standard"));
}

void Msh::VsTs(Mesh& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts) {
    // The old triangles go first, since they could point past the end of a shorter new vertex
    // list; for the same reason the vertices are set before the new triangles.
    mesh.Clear();
    mesh.setVertices(vs);
    mesh.setTriangles(ts);
}

void Msh::VsTsRn(Mesh& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts) {
    VsTs(mesh, vs, ts);
    // Comes last because the normals are worked out from the vertices and triangles just set.
    mesh.RecalculateNormals();
}

void Msh::VsTsRn2(Mesh& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts) {
    std::vector<Vector3> vs2;
    std::vector<int> ts2;
    Unshare(vs, ts, vs2, ts2);
    VsTsRn(mesh, vs2, ts2);
}

void Msh::VsTsUv(Mesh& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
                 const std::vector<Vector2>& uv) {
    VsTs(mesh, vs, ts);
    mesh.setUv(uv);
}

void Msh::VsTsUvRn(Mesh& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
                   const std::vector<Vector2>& uv) {
    VsTsUv(mesh, vs, ts, uv);
    mesh.RecalculateNormals();
}

void Msh::VsTsUvRn2(Mesh& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
                    const std::vector<Vector2>& uv) {
    std::vector<Vector3> vs2;
    std::vector<int> ts2;
    Unshare(vs, ts, vs2, ts2);
    std::vector<Vector2> uv2(ts.size());
    for (size_t i = 0; i < ts.size(); ++i)
        uv2[i] = size_t(ts[i]) < uv.size() ? uv[size_t(ts[i])] : Vector2{};
    VsTsUvRn(mesh, vs2, ts2, uv2);
}

void Msh::VsTsNs(Mesh& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
                 const std::vector<Vector3>& ns) {
    VsTs(mesh, vs, ts);
    mesh.setNormals(ns);
}

void Msh::VsTsNsUv(Mesh& mesh, const std::vector<Vector3>& vs, const std::vector<int>& ts,
                   const std::vector<Vector3>& ns, const std::vector<Vector2>& uv) {
    VsTsUv(mesh, vs, ts, uv);
    // Has to follow VsTsUv, whose Clear would drop normals set earlier.
    mesh.setNormals(ns);
}

void Msh::UpdTf(Mesh& mesh, const Tf& tf) {
    const Quaternion rot = tf.q();  // once, not per vertex: shapes are rebuilt every frame
    std::vector<Vector3> vs = mesh.vertices();
    // The order matters: the scale acts along the shape's own axes, before the turn, and the
    // offset tf.t is neither scaled nor turned. Calling this twice applies the transform twice.
    for (Vector3& v : vs) v = rot * V3::Mul(v, tf.s) + tf.t;
    std::vector<Vector3> ns = mesh.normals();
    // Normals are directions, so tf.t is not added. A mesh without normals has an empty list here
    // and the loop does nothing.
    for (Vector3& m : ns) m = V3::Nor(rot * m);
    mesh.setVertices(std::move(vs));
    mesh.setNormals(std::move(ns));
}

void Msh::Box(Mesh& mesh, Vector3 size) {
    const float x = size.x / 2, y = size.y / 2, z = size.z / 2;
    const float t1 = 1.0f / 3, t2 = 2.0f / 3;
    std::vector<Vector3> vs = {
        {-x, -y, +z}, {-x, +y, +z}, {-x, +y, -z}, {-x, -y, -z},  // left
        {+x, -y, -z}, {+x, +y, -z}, {+x, +y, +z}, {+x, -y, +z},  // right
        {-x, -y, +z}, {-x, -y, -z}, {+x, -y, -z}, {+x, -y, +z},  // down
        {-x, +y, -z}, {-x, +y, +z}, {+x, +y, +z}, {+x, +y, -z},  // up
        {-x, -y, -z}, {-x, +y, -z}, {+x, +y, -z}, {+x, -y, -z},  // back
        {+x, -y, +z}, {+x, +y, +z}, {-x, +y, +z}, {-x, -y, +z},  // forward
    };
    std::vector<Vector2> uv = {
        {0, t1},     {0, t2},     {0.25f, t2}, {0.25f, t1},  // left
        {0.5f, t1},  {0.5f, t2},  {0.75f, t2}, {0.75f, t1},  // right
        {0.25f, 0},  {0.25f, t1}, {0.5f, t1},  {0.5f, 0},    // down
        {0.25f, t2}, {0.25f, 1},  {0.5f, 1},   {0.5f, t2},   // up
        {0.25f, t1}, {0.25f, t2}, {0.5f, t2},  {0.5f, t1},   // back
        {0.75f, t1}, {0.75f, t2}, {1, t2},     {1, t1},      // forward
    };
    const Vector3 faceNormals[6] = {{-1, 0, 0}, {1, 0, 0},  {0, -1, 0},
                                    {0, 1, 0},  {0, 0, -1}, {0, 0, 1}};
    std::vector<Vector3> ns(24);
    std::vector<int> ts;
    ts.reserve(36);
    for (int face = 0; face < 6; ++face) {
        int f = face * 4;
        for (int k = 0; k < 4; ++k) ns[size_t(f + k)] = faceNormals[face];
        ts.insert(ts.end(), {f, f + 1, f + 3, f + 3, f + 1, f + 2});
    }
    VsTsNsUv(mesh, vs, ts, ns, uv);
}

bool Msh::Cone(Mesh& mesh, int vertices, float radius1, float radius2, float depth,
               bool isVertexNormal) {
    const int n = vertices;
    if (!CountFits(mesh, "Cone", "vertices", n, kMaxSegments)) return false;
    if (n < 1) {
        mesh.Clear();
        return true;
    }
    const float h = depth / 2;
    std::vector<Vector3> vs(size_t(4 * n + 2));
    std::vector<Vector2> uv(vs.size());
    for (int j = 0; j < n; ++j) {
        float a = 360.0f / float(n) * float(j);
        float c = Cos(a), s = Sin(a);
        float u = float(j) / float(n);
        vs[size_t(4 * j)] = {radius1 * c, -h, radius1 * s};
        uv[size_t(4 * j)] = {u, 0};
        vs[size_t(4 * j + 1)] = {radius2 * c, +h, radius2 * s};
        uv[size_t(4 * j + 1)] = {u, 0.5f};
        vs[size_t(4 * j + 2)] = vs[size_t(4 * j)];
        uv[size_t(4 * j + 2)] = {0.75f + 0.25f * c, 0.75f - 0.25f * s};
        vs[size_t(4 * j + 3)] = vs[size_t(4 * j + 1)];
        uv[size_t(4 * j + 3)] = {0.25f + 0.25f * c, 0.75f + 0.25f * s};
    }
    vs[size_t(4 * n)] = vs[0];
    uv[size_t(4 * n)] = {1, 0};
    vs[size_t(4 * n + 1)] = vs[1];
    uv[size_t(4 * n + 1)] = {1, 0.5f};

    std::vector<int> ts;
    ts.reserve(size_t(std::max(0, 12 * n - 12)));
    for (int j = 0; j < n; ++j)
        ts.insert(ts.end(), {4 * j, 4 * j + 1, 4 * j + 4, 4 * j + 4, 4 * j + 1, 4 * j + 5});
    for (int j = 0; j <= n - 3; ++j)
        ts.insert(ts.end(), {2, 4 * j + 6, 4 * j + 10, 3, 4 * j + 11, 4 * j + 7});
    if (isVertexNormal)
        VsTsUvRn(mesh, vs, ts, uv);
    else
        VsTsUvRn2(mesh, vs, ts, uv);
    return true;
}

bool Msh::UvSphere(Mesh& mesh, int segments, int rings, float radius, bool isVertexNormal) {
    const int S = segments, R = rings;
    if (!CountFits(mesh, "UvSphere", "segments", S, kMaxSegments) ||
        !CountFits(mesh, "UvSphere", "rings", R, kMaxSegments))
        return false;
    if (S < 1 || R < 2) {
        mesh.Clear();
        return true;
    }
    std::vector<Vector3> vs;
    std::vector<Vector2> uv;
    vs.reserve(size_t((S + 1) * (R - 1) + 2 * S));
    for (int i = 0; i <= R - 2; ++i) {
        int c = i + 1;
        float phi = -90.0f - 180.0f / float(R) * float(c);
        for (int j = 0; j <= S; ++j) {
            float theta = 360.0f / float(S) * float(j);
            vs.push_back(Vector3{Cos(phi) * Cos(theta), Sin(phi), Cos(phi) * Sin(theta)} * radius);
            uv.push_back({float(j) / float(S), float(c) / float(R)});
        }
    }
    const int B = (S + 1) * (R - 1);
    for (int k = 0; k < S; ++k) {
        float u = (float(k) + 0.5f) / float(S);
        vs.push_back({0, -radius, 0});
        uv.push_back({u, 0});
        vs.push_back({0, radius, 0});
        uv.push_back({u, 1});
    }
    auto P = [S](int i, int j) { return (S + 1) * i + j; };
    std::vector<int> ts;
    ts.reserve(size_t(6 * S * (R - 1)));
    for (int i = 0; i <= R - 3; ++i)
        for (int j = 0; j < S; ++j)
            ts.insert(ts.end(), {P(i, j), P(i + 1, j), P(i, j + 1), P(i, j + 1), P(i + 1, j),
                                 P(i + 1, j + 1)});
    for (int k = 0; k < S; ++k) {
        ts.insert(ts.end(), {B + 2 * k, P(0, k), P(0, k + 1)});
        ts.insert(ts.end(), {B + 2 * k + 1, P(R - 2, k + 1), P(R - 2, k)});
    }
    if (isVertexNormal) {
        std::vector<Vector3> ns(vs.size());
        for (size_t i = 0; i < vs.size(); ++i) ns[i] = V3::Nor(vs[i]);
        VsTsNsUv(mesh, vs, ts, ns, uv);
    } else {
        VsTsUvRn2(mesh, vs, ts, uv);
    }
    return true;
}

int Msh::GetMidPntIdx(int p1, int p2, std::vector<Vector3>& vs,
                      std::unordered_map<std::int64_t, int>& dic, float r) {
    std::int64_t lo = std::min(p1, p2), hi = std::max(p1, p2);
    std::int64_t key = (lo << 32) + hi;
    auto it = dic.find(key);
    if (it != dic.end()) return it->second;
    Vector3 mid = (vs[size_t(p1)] + vs[size_t(p2)]) / 2.0f;
    vs.push_back(V3::Nor(mid) * r);
    int idx = int(vs.size()) - 1;
    dic.emplace(key, idx);
    return idx;
}

bool Msh::IcoSphere(Mesh& mesh, int subdivisions, float radius) {
    if (!CountFits(mesh, "IcoSphere", "subdivisions", subdivisions, kMaxSubdivisions)) return false;
    const float g = 1.618034f;
    std::vector<Vector3> vs = {{-1, g, 0}, {1, g, 0}, {-1, -g, 0}, {1, -g, 0},
                               {0, -1, g}, {0, 1, g}, {0, -1, -g}, {0, 1, -g},
                               {g, 0, -1}, {g, 0, 1}, {-g, 0, -1}, {-g, 0, 1}};
    for (Vector3& v : vs) v = V3::Nor(v) * radius;
    struct Face {
        int a, b, c;
    };
    std::vector<Face> faces = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                               {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                               {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                               {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    std::unordered_map<std::int64_t, int> dic;
    for (int pass = 0; pass < subdivisions - 1; ++pass) {
        std::vector<Face> next;
        next.reserve(faces.size() * 4);
        for (const Face& f : faces) {
            int a = GetMidPntIdx(f.a, f.b, vs, dic, radius);
            int b = GetMidPntIdx(f.b, f.c, vs, dic, radius);
            int c = GetMidPntIdx(f.c, f.a, vs, dic, radius);
            next.push_back({f.a, a, c});
            next.push_back({f.b, b, a});
            next.push_back({f.c, c, b});
            next.push_back({a, b, c});
        }
        faces.swap(next);
    }
    std::vector<int> ts;
    ts.reserve(faces.size() * 3);
    for (const Face& f : faces) ts.insert(ts.end(), {f.a, f.b, f.c});
    std::vector<Vector3> ns(vs.size());
    for (size_t i = 0; i < vs.size(); ++i) ns[i] = V3::Nor(vs[i]);
    VsTsNs(mesh, vs, ts, ns);
    return true;
}

bool Msh::Torus(Mesh& mesh, int majorSegments, int minorSegments, float majorRadius,
                float minorRadius, bool isVertexNormal) {
    const int M = majorSegments, m = minorSegments;
    if (!CountFits(mesh, "Torus", "majorSegments", M, kMaxSegments) ||
        !CountFits(mesh, "Torus", "minorSegments", m, kMaxSegments))
        return false;
    if (M < 1 || m < 1) {
        mesh.Clear();
        return true;
    }
    std::vector<Vector3> vs, ns;
    std::vector<Vector2> uv;
    const size_t count = size_t((M + 1) * (m + 1));
    vs.reserve(count);
    ns.reserve(count);
    uv.reserve(count);
    for (int i = 0; i <= M; ++i) {
        float theta = 360.0f / float(M) * float(i);
        Quaternion turn = Quaternion::AngleAxis(-theta, Vector3::up());
        for (int j = 0; j <= m; ++j) {
            float phi = 360.0f / float(m) * float(j);
            Vector3 w = turn * Vector3{minorRadius * Cos(phi), minorRadius * Sin(phi), 0};
            vs.push_back({majorRadius * Cos(theta) + w.x, w.y, majorRadius * Sin(theta) + w.z});
            ns.push_back(w);
            uv.push_back({float(i) / float(M), float(j) / float(m)});
        }
    }
    auto P = [m](int i, int j) { return (m + 1) * i + j; };
    std::vector<int> ts;
    ts.reserve(size_t(6 * M * m));
    for (int i = 0; i < M; ++i)
        for (int k = 0; k < m; ++k)
            ts.insert(ts.end(), {P(i, k), P(i, k + 1), P(i + 1, k), P(i + 1, k), P(i, k + 1),
                                 P(i + 1, k + 1)});
    if (isVertexNormal)
        VsTsNsUv(mesh, vs, ts, ns, uv);
    else
        VsTsUvRn2(mesh, vs, ts, uv);
    return true;
}

bool Msh::RotModel(Mesh& mesh, bool isFill, bool isDisUv, int n, const std::vector<Vector2>& points,
                   const Tf& tf) {
    if (!CountFits(mesh, "RotModel", "n", n, kMaxSegments)) return false;
    std::vector<Vector2> profile = points;
    if (isFill && !points.empty()) {
        profile.insert(profile.begin(), Vector2{0, points.front().y});
        profile.push_back(Vector2{0, points.back().y});
    }
    const int C = int(profile.size());
    if (n < 1 || C < 2) {
        mesh.Clear();
        return true;
    }
    const Quaternion rot = tf.q();
    std::vector<Vector3> vs;
    vs.reserve(size_t(n * C));
    for (int i = 0; i < C; ++i)
        for (int j = 0; j < n; ++j) {
            float theta = 360.0f / float(n) * float(j);
            Vector3 p{profile[size_t(i)].x * Cos(theta), profile[size_t(i)].y,
                      profile[size_t(i)].x * Sin(theta)};
            vs.push_back(rot * V3::Mul(p, tf.s) + tf.t);
        }
    auto P = [n](int i, int j) { return n * i + (j % n); };
    std::vector<int> ts;
    ts.reserve(size_t(6 * n * (C - 1)));
    for (int i = 0; i <= C - 2; ++i)
        for (int j = 0; j < n; ++j)
            ts.insert(ts.end(), {P(i, j), P(i + 1, j), P(i, j + 1), P(i, j + 1), P(i + 1, j),
                                 P(i + 1, j + 1)});

    // Texture coordinates per corner: u around the axis, v along the profile.
    std::vector<float> lengths(size_t(C - 1));
    float total = 0;
    for (int b = 0; b < C - 1; ++b) {
        Vector2 d = profile[size_t(b + 1)] - profile[size_t(b)];
        lengths[size_t(b)] = std::sqrt(d.x * d.x + d.y * d.y);
        total += lengths[size_t(b)];
    }
    std::vector<float> before(size_t(C - 1), 0);
    for (int b = 1; b < C - 1; ++b)
        before[size_t(b)] = before[size_t(b - 1)] + lengths[size_t(b - 1)];
    std::vector<Vector2> uv(ts.size());
    for (size_t e = 0; e < ts.size(); ++e) {
        int d = int(e / 6), k = int(e % 6);
        int band = d / n, column = d % n;
        float u = float(UvUArr[size_t(k)] + column) / float(n);
        float v;
        if (isDisUv)
            v = total > 0
                    ? (before[size_t(band)] + float(UvVArr[size_t(k)]) * lengths[size_t(band)]) /
                          total
                    : 0;
        else
            v = float(UvVArr[size_t(k)] + band) / float(C - 1);
        uv[e] = {u, v};
    }
    std::vector<Vector3> vs2;
    std::vector<int> ts2;
    Unshare(vs, ts, vs2, ts2);
    VsTsUvRn(mesh, vs2, ts2, uv);
    return true;
}

bool Msh::SectorSegment(Mesh& mesh, float r, float h, float dy, float staAng, float ang, int n,
                        bool isSegment) {
    if (!CountFits(mesh, "SectorSegment", "n", n, kMaxSegments)) return false;
    if (n < 1) {
        mesh.Clear();
        return true;
    }
    std::vector<Vector3> vs;
    vs.reserve(size_t(2 * n + 4));
    for (int j = 0; j <= n; ++j) {
        float a = staAng - ang / 2 + float(j) * ang / float(n);
        vs.push_back({r * Cos(a), dy - h / 2, r * Sin(a)});
        vs.push_back({r * Cos(a), dy + h / 2, r * Sin(a)});
    }
    if (!isSegment) {
        vs.push_back({0, dy - h / 2, 0});
        vs.push_back({0, dy + h / 2, 0});
    }
    const int columns = isSegment ? n + 1 : n + 2;
    std::vector<int> ts;
    ts.reserve(size_t(6 * (columns + n)));
    for (int c = 0; c < columns; ++c) {
        int a = 2 * c + 1;
        int b = c == columns - 1 ? 0 : a + 1;
        ts.insert(ts.end(), {a - 1, a, b, b, a, b + 1});
    }
    const int hub = isSegment ? 0 : 2 * n + 2, hubTop = isSegment ? 1 : 2 * n + 3;
    for (int l = 0; l < n; ++l) {
        int a = 2 * l + 1;
        ts.insert(ts.end(), {hub, a - 1, a + 1});
        ts.insert(ts.end(), {hubTop, a + 2, a});
    }
    VsTsRn2(mesh, vs, ts);
    return true;
}

void Msh::Road(Mesh& mesh, bool isLoop, const std::vector<Vector3>& points, Vector3 dPos,
               Vector2 size) {
    const int count = int(points.size());
    if (count < 2) {
        mesh.Clear();
        return;
    }
    const float half = size.x / 2, lift = std::max(0.0f, size.y);
    // Per point: the left and right edges of the top, then of the foot of the walls.
    std::vector<Vector3> vs;
    std::vector<Vector2> uv;
    float along = 0;
    for (int i = 0; i < count; ++i) {
        Vector3 prev = points[size_t(i > 0 ? i - 1 : (isLoop ? count - 1 : 0))];
        Vector3 next = points[size_t(i < count - 1 ? i + 1 : (isLoop ? 0 : count - 1))];
        Vector3 dir = next - prev;
        dir.y = 0;
        Vector3 side = V3::Nor(V3::Cross(Vector3::up(), dir));
        if (i > 0) along += V3::Dis(points[size_t(i - 1)], points[size_t(i)]);
        Vector3 p = points[size_t(i)] + dPos;
        Vector3 up{0, lift, 0};
        vs.insert(vs.end(),
                  {p - side * half + up, p + side * half + up, p - side * half, p + side * half});
        uv.insert(uv.end(), {{0, along}, {1, along}, {0, along}, {1, along}});
    }
    std::vector<int> ts;
    const int quads = isLoop ? count : count - 1;
    for (int i = 0; i < quads; ++i) {
        int a = 4 * i, b = 4 * ((i + 1) % count);
        // Top, seen from above; then the outer faces of the left and right walls.
        ts.insert(ts.end(), {a, b, a + 1, a + 1, b, b + 1});
        if (lift > 0) {
            ts.insert(ts.end(), {a + 2, b + 2, a, a, b + 2, b});
            ts.insert(ts.end(), {a + 1, b + 1, a + 3, a + 3, b + 1, b + 3});
        }
    }
    VsTsUvRn2(mesh, vs, ts, uv);
}
