#include "game/world/IslandGround.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/physics/MeshCollider.h"
#include "toolkit/M.h"

namespace {

constexpr int kMaxSectors = 256, kMaxRings = 64, kMaxHillOctaves = 8;

// Eases from 0 to 1 with no slope at either end, so blended heights meet softly: 0.25 gives about
// 0.156, 0.5 gives 0.5.
float SmoothStep(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// A fixed phase per seed and index, so an island looks the same every run without using the
// game's random generator.
float Phase(int seed, int i) {
    unsigned h = unsigned(seed) * 2654435761u + unsigned(i) * 40503u + 0x9e3779b9u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return float(h % 10000u) / 10000.0f * 2 * M::PI;
}

}  // namespace

void IslandGround::Awake() { Build(); }

bool IslandGround::CheckFields(FieldProblem& problem) const {
    auto bad = [&](const char* field, std::string message) {
        problem = {field, std::move(message)};
        return false;
    };
    if (sectors < 3 || sectors > kMaxSectors)
        return bad("sectors", "expected 3 to " + std::to_string(kMaxSectors) + ", got " +
                                  std::to_string(sectors));
    if (rings < 1 || rings > kMaxRings)
        return bad("rings",
                   "expected 1 to " + std::to_string(kMaxRings) + ", got " + std::to_string(rings));
    if (!(radius > 0)) return bad("radius", "expected a radius above 0");
    if (!(beachWidth >= 0)) return bad("beachWidth", "expected a width of 0 or more");
    if (hillOctaves < 1 || hillOctaves > kMaxHillOctaves)
        return bad("hillOctaves", "expected 1 to " + std::to_string(kMaxHillOctaves) + ", got " +
                                      std::to_string(hillOctaves));
    if (!(slopeBlend > 0)) return bad("slopeBlend", "expected a width above 0");
    if (!(seaSlope > 0)) return bad("seaSlope", "expected a share above 0");
    if (!(beachRing > 0 && beachRing < 1))
        return bad("beachRing", "expected a share between 0 and 1");
    if (!(seaRing > 1))
        return bad("seaRing", "expected a share above 1: the sea lies outside the shore");
    return true;
}

float IslandGround::ShoreRadius(float angle) const {
    const float w = std::sin(shoreLobes.x * angle + Phase(seed, 1)) * shoreLobeWeights.x +
                    std::sin(shoreLobes.y * angle + Phase(seed, 2)) * shoreLobeWeights.y;
    return radius * (1 + shoreWobble * w);
}

float IslandGround::HeightAt(float x, float z) const {
    const float r = std::sqrt(x * x + z * z);
    const float shore = ShoreRadius(std::atan2(z, x));
    const float grassEnd = std::max(shore - beachWidth, 0.0f);
    float hills = 0;
    const float k = 2 * M::PI / std::max(hillSize * 2, 0.01f);
    for (int i = 0; i < hillOctaves; ++i) {
        const float f = k * (1 + hillOctaveStep * float(i));
        hills += (0.5f + 0.5f * std::sin(f * x + Phase(seed, 10 + i)) *
                             std::cos(f * hillStretch * z + Phase(seed, 20 + i))) /
                 float(hillOctaves);
    }
    float keep = 1;  // flat spots and the beach hold the hills down
    for (const Vector3& s : flatSpots) {
        const float d = std::sqrt((x - s.x) * (x - s.x) + (z - s.y) * (z - s.y));
        keep = std::min(keep, SmoothStep((d - s.z) / slopeBlend));
    }
    keep = std::min(keep, SmoothStep((grassEnd - r) / slopeBlend));
    const float meadow = height + hillHeight * hills * keep;
    if (r <= grassEnd) return meadow;
    if (r <= shore)
        return shoreHeight + (meadow - shoreHeight) *
                                 SmoothStep(1 - (r - grassEnd) / std::max(beachWidth, 0.01f));
    return shoreHeight - (seaDepth + shoreHeight) * SmoothStep((r - shore) / (radius * seaSlope));
}

void IslandGround::Build() {
    FieldProblem problem;
    if (!CheckFields(problem)) {  // set from code: content is checked as it loads
        engine::Log::Error("IslandGround '" + gameObject()->name() + "', field '" + problem.field +
                           "': " + problem.message);
        return;
    }
    // Rings as shares of the shore radius: the meadow evenly, then two on the beach, one in the
    // sea.
    std::vector<float> shares;
    const float grassShare = std::clamp(1 - beachWidth / radius, 0.05f, 1.0f);
    for (int i = 1; i <= rings; ++i) shares.push_back(grassShare * float(i) / float(rings));
    shares.push_back(grassShare + (1 - grassShare) * beachRing);
    shares.push_back(1.0f);
    shares.push_back(seaRing);

    std::vector<Vector3> vs;
    vs.emplace_back(0, HeightAt(0, 0), 0);
    for (float share : shares)
        for (int j = 0; j < sectors; ++j) {
            const float a = 2 * M::PI * float(j) / float(sectors);
            const float r = ShoreRadius(a) * share;
            const float x = r * std::cos(a), z = r * std::sin(a);
            vs.emplace_back(x, HeightAt(x, z), z);
        }
    auto at = [&](int ring, int j) { return 1 + ring * sectors + (j % sectors); };
    // Sub-mesh 0 is the meadow, 1 the sand: split by how high a triangle lies.
    std::vector<int> grass, sand;
    const float sandBelow = std::min(sandLine, height * sandLineShare);
    auto add = [&](int a, int b, int c) {  // counter-clockwise seen from above
        const float y = (vs[size_t(a)].y + vs[size_t(b)].y + vs[size_t(c)].y) / 3;
        std::vector<int>& into = y < sandBelow ? sand : grass;
        into.insert(into.end(), {a, c, b});
    };
    for (int j = 0; j < sectors; ++j) add(0, at(0, j), at(0, j + 1));
    for (int ring = 0; ring + 1 < int(shares.size()); ++ring)
        for (int j = 0; j < sectors; ++j) {
            add(at(ring, j), at(ring + 1, j), at(ring + 1, j + 1));
            add(at(ring, j), at(ring + 1, j + 1), at(ring, j + 1));
        }

    if (!mesh) mesh = std::make_shared<engine::Mesh>("IslandGround");
    mesh->Clear();
    mesh->setVertices(vs);
    mesh->setSubMeshCount(2);
    mesh->SetTriangles(grass, 0);
    mesh->SetTriangles(sand, 1);
    mesh->RecalculateNormals();

    engine::GameObject* go = gameObject();
    auto* filter = go->GetComponent<engine::MeshFilter>();
    if (!filter) filter = go->AddComponent<engine::MeshFilter>();
    filter->sharedMesh = mesh;
    if (auto* collider = go->GetComponent<engine::MeshCollider>()) {
        std::vector<int> all = grass;
        all.insert(all.end(), sand.begin(), sand.end());
        collider->SetMesh(vs, all);
    }
}

void IslandGround::Register() {
    engine::TypeRegistry::Register<IslandGround>("IslandGround")
        .Field("radius", &IslandGround::radius)
        .Field("beachWidth", &IslandGround::beachWidth)
        .Field("height", &IslandGround::height)
        .Field("hillHeight", &IslandGround::hillHeight)
        .Field("hillSize", &IslandGround::hillSize)
        .Field("shoreWobble", &IslandGround::shoreWobble)
        .Field("seaDepth", &IslandGround::seaDepth)
        .Field("shoreHeight", &IslandGround::shoreHeight)
        .Field("shoreLobes", &IslandGround::shoreLobes)
        .Field("shoreLobeWeights", &IslandGround::shoreLobeWeights)
        .Field("hillOctaves", &IslandGround::hillOctaves)
        .Field("hillOctaveStep", &IslandGround::hillOctaveStep)
        .Field("hillStretch", &IslandGround::hillStretch)
        .Field("slopeBlend", &IslandGround::slopeBlend)
        .Field("seaSlope", &IslandGround::seaSlope)
        .Field("beachRing", &IslandGround::beachRing)
        .Field("seaRing", &IslandGround::seaRing)
        .Field("sandLine", &IslandGround::sandLine)
        .Field("sandLineShare", &IslandGround::sandLineShare)
        .Field("sectors", &IslandGround::sectors)
        .Field("rings", &IslandGround::rings)
        .Field("seed", &IslandGround::seed)
        .Field("flatSpots", &IslandGround::flatSpots);
}
