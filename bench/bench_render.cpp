// Rendering benchmarks on the software rasterizer, offscreen: a 500-object scene (5 meshes,
// 4 materials) at 1280x720, culling and batching alone, and the demo island at 540x960.
// `bench_render --island-png FILE` instead writes a picture of the demo island and exits.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "toolkit/Msh.h"

using namespace engine;

namespace {

using MeshPtr = std::shared_ptr<Mesh>;
using MatPtr = std::shared_ptr<Material>;

MatPtr LoadMaterial(const char* name) {
    static bool registered = (RegisterRenderTypes(), true);
    (void)registered;
    MatPtr m = Assets::LoadShared<Material>(std::string("Materials/") + name);
    if (!m) m = std::make_shared<Material>(ShaderKind::LitFlat, Color::magenta(), name);
    return m;
}

template <typename Build>
MeshPtr MakeMesh(const char* name, Build build) {
    auto m = std::make_shared<Mesh>(name);
    build(*m);
    return m;
}

GameObject* Place(const char* name, MeshPtr mesh, MatPtr mat, Vector3 pos, Vector3 euler = {},
                  Vector3 scale = {1, 1, 1}, Transform* parent = nullptr, bool shadow = false) {
    GameObject* go = GameObject::Create(name);
    if (parent) go->transform()->SetParent(parent, false);
    go->transform()->setLocalPosition(pos);
    go->transform()->setLocalEulerAngles(euler);
    go->transform()->setLocalScale(scale);
    go->AddComponent<MeshFilter>(std::move(mesh));
    go->AddComponent<MeshRenderer>(std::move(mat))->castShadows = shadow;
    return go;
}

Camera* MakeCamera(Vector3 pos, Vector3 euler, float fov, Color background) {
    GameObject* go = GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->transform()->SetPositionAndRotation(pos, Quaternion::Euler(euler));
    Camera* cam = go->AddComponent<Camera>();
    cam->fieldOfView = fov;
    cam->backgroundColor = background;
    cam->farClipPlane = 200;
    return cam;
}

void MakeSun(Vector3 euler, float intensity) {
    Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->transform()->setRotation(Quaternion::Euler(euler));
    sun->intensity = intensity;
}

// ---- the demo island ------------------------------------------------------------------------

struct IslandKit {
    MatPtr grass = LoadMaterial("Grass"), sand = LoadMaterial("Sand"), water = LoadMaterial("Water");
    MatPtr shallow = LoadMaterial("ShallowWater"), wood = LoadMaterial("Wood"), planks = LoadMaterial("Planks");
    MatPtr leaves = LoadMaterial("Leaves"), leavesLight = LoadMaterial("LeavesLight"), rock = LoadMaterial("Rock");
    MatPtr gold = LoadMaterial("Gold"), metal = LoadMaterial("Metal"), sail = LoadMaterial("Sail");
    MatPtr player = LoadMaterial("Player"), skin = LoadMaterial("Skin");
    MatPtr zoneSell = LoadMaterial("ZoneSell"), zoneBuild = LoadMaterial("ZoneBuild"), zoneShop = LoadMaterial("ZoneShop");

    MeshPtr sea = MakeMesh("sea", [](Mesh& m) { Msh::Box(m, {400, 0.2f, 400}); });
    MeshPtr ring = MakeMesh("shallows", [](Mesh& m) { Msh::Cone(m, 18, 8.8f, 8.8f, 0.04f, false); });
    MeshPtr beach = MakeMesh("beach", [](Mesh& m) {
        Msh::RotModel(m, true, true, 16, {{7.4f, -0.6f}, {7.0f, 0.22f}, {6.2f, 0.42f}}, Tf());
    });
    MeshPtr meadow = MakeMesh("meadow", [](Mesh& m) {
        Msh::RotModel(m, true, true, 14, {{6.0f, 0.3f}, {5.75f, 0.7f}, {5.15f, 0.82f}},
                      Tf(Vector3{0.3f, 0, 0.4f}, Vector3{0, 9, 0}, Vector3{1, 1, 0.92f}));
    });
    MeshPtr hill = MakeMesh("hill", [](Mesh& m) {
        Msh::RotModel(m, true, true, 9, {{2.6f, 0.6f}, {1.9f, 1.4f}, {0.8f, 1.8f}}, Tf());
    });
    MeshPtr trunk = MakeMesh("trunk", [](Mesh& m) { Msh::Cone(m, 6, 0.17f, 0.12f, 1.1f, false); });
    MeshPtr pine = MakeMesh("pine", [](Mesh& m) { Msh::Cone(m, 7, 0.95f, 0, 1.5f, false); });
    MeshPtr crown = MakeMesh("crown", [](Mesh& m) { Msh::IcoSphere(m, 1, 0.9f); });
    MeshPtr stone = MakeMesh("stone", [](Mesh& m) { Msh::IcoSphere(m, 1, 0.6f); });
    MeshPtr nugget = MakeMesh("nugget", [](Mesh& m) { Msh::Box(m, {0.28f, 0.28f, 0.28f}); });
    MeshPtr body = MakeMesh("body", [](Mesh& m) { Msh::Cone(m, 10, 0.3f, 0.24f, 0.75f, true); });
    MeshPtr head = MakeMesh("head", [](Mesh& m) { Msh::UvSphere(m, 12, 8, 0.24f, true); });
    MeshPtr plank = MakeMesh("plank", [](Mesh& m) { Msh::Box(m, {1, 1, 1}); });
    MeshPtr post = MakeMesh("post", [](Mesh& m) { Msh::Cone(m, 6, 0.09f, 0.09f, 1.2f, false); });
    MeshPtr disc = MakeMesh("zone", [](Mesh& m) { Msh::Cone(m, 20, 1.25f, 1.25f, 0.04f, false); });
    MeshPtr hull = MakeMesh("hull", [](Mesh& m) {
        // A tub with a rim and a lowered deck, stretched into a boat.
        Msh::RotModel(m, true, true, 10, {{0.4f, 0}, {0.85f, 0.42f}, {0.95f, 0.62f}, {0.8f, 0.62f}, {0.74f, 0.36f}},
                      Tf(Vector3{}, Vector3{}, Vector3{0.7f, 1, 1.9f}));
    });
    MeshPtr sailShape = MakeMesh("sail", [](Mesh& m) { Msh::SectorSegment(m, 1.9f, 0.05f, 0, 180, 46, 1, false); });
};

void PineTree(IslandKit& k, Vector3 at, float size) {
    Transform* root = GameObject::Create("Pine")->transform();
    root->setPosition(at);
    root->setLocalScale({size, size, size});
    Place("Trunk", k.trunk, k.wood, {0, 0.55f, 0}, {}, {1, 1, 1}, root);
    Place("Low", k.pine, k.leaves, {0, 1.45f, 0}, {0, 20, 0}, {1, 1, 1}, root, true);
    Place("High", k.pine, k.leaves, {0, 2.25f, 0}, {0, 47, 0}, {0.72f, 0.8f, 0.72f}, root);
}

void RoundTree(IslandKit& k, Vector3 at, float size) {
    Transform* root = GameObject::Create("Tree")->transform();
    root->setPosition(at);
    root->setLocalScale({size, size, size});
    Place("Trunk", k.trunk, k.wood, {0, 0.55f, 0}, {}, {1, 1, 1}, root);
    Place("Crown", k.crown, k.leavesLight, {0, 1.6f, 0}, {10, 30, 0}, {1, 0.9f, 1}, root, true);
}

void Rock(IslandKit& k, Vector3 at, float heading, bool ore) {
    Transform* root = GameObject::Create(ore ? "Gold Ore" : "Rock")->transform();
    root->setPosition(at);
    root->setEulerAngles({0, heading, 0});
    Place("Stone", k.stone, k.rock, {0, 0.3f, 0}, {12, 0, 8}, {1.25f, 0.8f, 1}, root, true);
    if (!ore) return;
    Place("Nugget", k.nugget, k.gold, {0.35f, 0.62f, -0.2f}, {30, 20, 15}, {1, 1, 1}, root);
    Place("Nugget", k.nugget, k.gold, {-0.3f, 0.55f, -0.3f}, {10, 60, 35}, {0.8f, 0.8f, 0.8f}, root);
    Place("Nugget", k.nugget, k.gold, {0.05f, 0.75f, 0.25f}, {45, 10, 20}, {0.7f, 0.7f, 0.7f}, root);
}

// An island of primitive shapes: beach, meadow, a hill, trees, rocks and ore, the three zones,
// a pier, a boat and the character, seen from the game's tilted camera.
Camera* BuildDemoIsland(IslandKit& k) {
    const Color sky{0.56f, 0.84f, 0.96f};
    RenderSettings::Reset();
    RenderSettings::ambientLight = Color(0.58f, 0.62f, 0.7f);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = sky;
    RenderSettings::fogStartDistance = 28;
    RenderSettings::fogEndDistance = 75;
    MakeSun({52, -35, 0}, 0.8f);
    Camera* cam = MakeCamera({0, 18.5f, -16.5f}, {48, 0, 0}, 52, sky);

    Place("Sea", k.sea, k.water, {0, -0.1f, 0});
    Place("Shallows", k.ring, k.shallow, {0, 0.02f, 0.2f});
    Place("Beach", k.beach, k.sand, {0, 0, 0});
    Place("Meadow", k.meadow, k.grass, {0, 0, 0});
    Place("Hill", k.hill, k.grass, {-2.2f, 0, 3.0f}, {0, 15, 0}, {1, 1, 0.85f});

    const struct { float x, z, s; bool pine; } trees[] = {
        {-3.9f, 1.2f, 1.0f, true},  {-4.4f, -1.0f, 0.85f, true}, {-3.0f, 3.9f, 1.1f, true},
        {-0.8f, 4.6f, 0.9f, false}, {1.9f, 4.2f, 1.05f, true},   {3.8f, 2.7f, 0.9f, false},
        {4.5f, 0.6f, 1.0f, true},   {-3.3f, -3.1f, 0.8f, false}, {-2.2f, 3.1f, 0.75f, true},
        {0.5f, 3.3f, 0.8f, false},  {-1.2f, 2.2f, 0.7f, true},
    };
    for (const auto& t : trees) {
        float y = std::fabs(t.x + 2.2f) < 0.5f && std::fabs(t.z - 3.0f) < 0.5f ? 1.75f : 0.82f;
        if (t.pine) PineTree(k, {t.x, y, t.z}, t.s);
        else RoundTree(k, {t.x, y, t.z}, t.s);
    }
    Rock(k, {3.1f, 0.82f, -2.3f}, 20, true);
    Rock(k, {4.2f, 0.82f, -0.7f}, 75, false);
    Rock(k, {-1.5f, 0.82f, -3.9f}, 140, false);
    Rock(k, {1.6f, 0.82f, 1.9f}, 200, true);

    Place("Sell", k.disc, k.zoneSell, {-2.0f, 0.84f, -1.2f});
    Place("Build", k.disc, k.zoneBuild, {2.2f, 0.84f, -4.0f}, {}, {1, 1, 0.9f});
    Place("Shop", k.disc, k.zoneShop, {0.3f, 0.84f, 0.9f}, {}, {0.8f, 1, 0.8f});

    // Pier and boat at the front edge.
    Transform* pier = GameObject::Create("Pier")->transform();
    pier->setPosition({3.3f, 0.35f, -6.6f});
    pier->setEulerAngles({0, 25, 0});
    Place("Deck", k.plank, k.planks, {0, 0.1f, 0}, {}, {1.3f, 0.14f, 3.6f}, pier);
    for (float x : {-0.55f, 0.55f})
        for (float z : {-1.5f, 0.2f, 1.6f}) Place("Post", k.post, k.wood, {x, -0.3f, z}, {}, {1, 1, 1}, pier);
    Transform* boat = GameObject::Create("Boat")->transform();
    boat->setPosition({1.6f, -0.25f, -9.9f});
    boat->setEulerAngles({0, 62, 0});
    Place("Hull", k.hull, k.wood, {0, 0, 0}, {}, {1, 1, 1}, boat);
    Place("Mast", k.post, k.planks, {0, 1.5f, 0.2f}, {}, {1, 2.1f, 1}, boat);
    Place("Sail", k.sailShape, k.sail, {0.06f, 2.7f, 0.2f}, {0, 0, 90}, {1, 1, 1}, boat);

    // The character with an axe, in the middle.
    Transform* hero = GameObject::Create("Player")->transform();
    hero->setPosition({0.3f, 0.82f, -2.2f});
    hero->setEulerAngles({0, 25, 0});
    Place("Body", k.body, k.player, {0, 0.38f, 0}, {}, {1, 1, 1}, hero, true);
    Place("Head", k.head, k.skin, {0, 0.98f, 0}, {}, {1, 1, 1}, hero);
    Place("Handle", k.plank, k.wood, {0.38f, 0.55f, 0.15f}, {25, 0, -20}, {0.07f, 0.75f, 0.07f}, hero);
    Place("Blade", k.plank, k.metal, {0.5f, 0.85f, 0.22f}, {25, 0, -20}, {0.05f, 0.22f, 0.3f}, hero);

    // A puff of leaves from the tree being cut.
    auto* puff = GameObject::Create("Leaves FX");
    puff->transform()->setPosition({-3.3f, 2.0f, 1.0f});
    puff->SetActive(false);
    auto* ps = puff->AddComponent<ParticleSystem>();
    ps->randomSeed = 3;
    ps->rateOverTime = 0;
    ps->bursts = {{0, 14}};
    ps->shape = ParticleShape::Sphere;
    ps->startSpeed = 1.3f;
    ps->startLifetime = 3;
    ps->startSize = 0.22f;
    ps->startColor = Color(0.55f, 0.85f, 0.3f);
    ps->gravityModifier = 0.05f;
    puff->SetActive(true);
    return cam;
}

// ---- benchmarks ---------------------------------------------------------------------------

struct Offscreen {
    Runtime runtime;
    Renderer* renderer = nullptr;
    std::string error;
    Offscreen(int w, int h) {
        WindowOptions o;
        o.width = w;
        o.height = h;
        o.offscreen = true;
        o.pace = false;
        o.vsync = false;
        renderer = Renderer::Install(runtime, o, &error);
    }
};

// 500 objects from 5 low-poly meshes and 4 materials, about 24k triangles in view.
void BuildScene500() {
    MatPtr mats[4] = {LoadMaterial("Grass"), LoadMaterial("Rock"), LoadMaterial("Wood"), LoadMaterial("Gold")};
    MeshPtr meshes[5] = {
        MakeMesh("box", [](Mesh& m) { Msh::Box(m, {0.9f, 0.9f, 0.9f}); }),
        MakeMesh("ico", [](Mesh& m) { Msh::IcoSphere(m, 2, 0.55f); }),
        MakeMesh("cone", [](Mesh& m) { Msh::Cone(m, 10, 0.5f, 0, 1, false); }),
        MakeMesh("cylinder", [](Mesh& m) { Msh::Cone(m, 10, 0.4f, 0.4f, 1, false); }),
        MakeMesh("torus", [](Mesh& m) { Msh::Torus(m, 10, 4, 0.4f, 0.15f, false); }),
    };
    RenderSettings::Reset();
    RenderSettings::ambientLight = Color(0.5f, 0.55f, 0.6f);
    MakeSun({50, -30, 0}, 1);
    MakeCamera({0, 16, -12}, {48, 0, 0}, 60, Color(0.56f, 0.84f, 0.96f));
    for (int i = 0; i < 500; ++i) {
        int col = i % 25, row = i / 25;
        Vector3 pos{(float(col) - 12) * 1.25f * (1 + float(row) * 0.045f), 0.5f, float(row) * 1.25f - 4};
        Place("obj", meshes[(i * 7) % 5], mats[(i * 3 + row) % 4], pos, {0, float(i * 37 % 360), 0});
    }
}

void Report(benchmark::State& state, const Renderer& r, double frames, const RenderStats& sum) {
    (void)r;
    auto avg = [&](double v) { return benchmark::Counter(v / frames); };
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = avg(sum.drawCalls);
    state.counters["batches"] = avg(sum.batches);
    state.counters["triangles"] = avg(sum.triangles);
    state.counters["instances"] = avg(sum.instances);
    state.counters["culled"] = avg(sum.culledRenderers);
    state.counters["cull_ms"] = avg(sum.cullSeconds * 1e3);
    state.counters["batch_ms"] = avg(sum.batchSeconds * 1e3);
    state.counters["submit_ms"] = avg(sum.submitSeconds * 1e3);
    state.counters["present_ms"] = avg(sum.presentSeconds * 1e3);
}

template <typename Build>
void RunScene(benchmark::State& state, int w, int h, Build build) {
    Log::SetEcho(false);
    Offscreen gl(w, h);
    Log::SetEcho(true);
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    build();
    for (int i = 0; i < 5; ++i) gl.runtime.RunFrame(1.0f / 60);  // uploads and warm-up
    RenderStats sum;
    double frames = 0;
    for (auto _ : state) {
        gl.runtime.RunFrame(1.0f / 60);
        const RenderStats& s = gl.renderer->stats();
        sum.drawCalls += s.drawCalls;
        sum.batches += s.batches;
        sum.triangles += s.triangles;
        sum.instances += s.instances;
        sum.culledRenderers += s.culledRenderers;
        sum.cullSeconds += s.cullSeconds;
        sum.batchSeconds += s.batchSeconds;
        sum.submitSeconds += s.submitSeconds;
        sum.presentSeconds += s.presentSeconds;
        frames += 1;
    }
    Report(state, *gl.renderer, frames, sum);
}

void BM_Scene500_1280x720(benchmark::State& state) { RunScene(state, 1280, 720, BuildScene500); }
BENCHMARK(BM_Scene500_1280x720)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

void BM_IslandView_540x960(benchmark::State& state) {
    IslandKit* kit = nullptr;
    RunScene(state, 540, 960, [&] {
        kit = new IslandKit();
        BuildDemoIsland(*kit);
    });
    delete kit;
}
BENCHMARK(BM_IslandView_540x960)->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

// Culling and batching alone, no GL: what the CPU spends before any GL call.
void BM_CullAndBatch500(benchmark::State& state) {
    Runtime runtime;
    Screen::Set(1280, 720);
    BuildScene500();
    Camera* cam = Camera::main();
    DrawList list;
    double cull = 0, batch = 0, n = 0;
    for (auto _ : state) {
        list.Build({cam->viewProjectionMatrix(), cam->transform()->position(), -1}, MeshRenderer::enabledRenderers(),
                   ParticleSystem::enabledSystems());
        benchmark::DoNotOptimize(list.batches().data());
        cull += list.cullSeconds();
        batch += list.batchSeconds();
        n += 1;
    }
    state.counters["batches"] = double(list.batches().size());
    state.counters["cull_us"] = cull / n * 1e6;
    state.counters["batch_us"] = batch / n * 1e6;
}
BENCHMARK(BM_CullAndBatch500)->Unit(benchmark::kMicrosecond);

int WriteIslandPng(const std::string& path, int w, int h) {
    Offscreen gl(w, h);
    if (!gl.renderer) {
        std::fprintf(stderr, "bench_render: %s\n", gl.error.c_str());
        return 1;
    }
    IslandKit kit;
    BuildDemoIsland(kit);
    for (int i = 0; i < 20; ++i) gl.runtime.RunFrame(1.0f / 60);
    gl.renderer->RequestScreenshot(path);
    gl.runtime.RunFrame(1.0f / 60);
    const RenderStats& s = gl.renderer->stats();
    std::printf("island: %d draw calls, %d triangles, %d instances, %d culled\n", s.drawCalls, s.triangles,
                s.instances, s.culledRenderers);
    if (!gl.renderer->screenshotError().empty()) {
        std::fprintf(stderr, "bench_render: %s\n", gl.renderer->screenshotError().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--island-png" && i + 1 < argc) return WriteIslandPng(argv[i + 1], 540, 960);
        if (a.rfind("--island-png=", 0) == 0) return WriteIslandPng(a.substr(13), 540, 960);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
