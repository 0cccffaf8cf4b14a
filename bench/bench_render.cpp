// Rendering benchmarks on the software rasterizer: a 500-object scene (5 meshes, 4 materials)
// at 1280x720, the demo island, the game's Main scene and the Demo scene with its UI at
// 540x960, offscreen and (when a display is there) in a real window; culling and batching
// alone. Every scene is measured against a raw floor in the same run: its draw list replayed
// with plain instanced GLES3, once with the renderer's own shader builds ("same") and once
// with a minimal lit shader ("min"); ratio_same and ratio_min are the renderer's time per frame
// (render and end-of-frame phases) over those floors, frame_ratio_* the whole frame's. In the
// game's scenes the floors replay the UI too: the last frame's Dear ImGui draw data, drawn by the
// same backend (its shader and state); ui_raster_ms is the same-shader floor with the UI less the
// same floor without it. `bench_render --island-png FILE` instead writes a picture of the demo
// island.
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>
#include <imgui.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include <imgui_impl_opengl3.h>
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MeshShader.h"
#include "engine/render/MeshVertexData.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"
#include "toolkit/Msh.h"

using namespace engine;

namespace {

using MeshPtr = std::shared_ptr<Mesh>;
using MatPtr = std::shared_ptr<Material>;

// Returns a material for the name in every case: if the asset cannot be loaded, a flat magenta one
// stands in, so the scene keeps its object count and the gap is easy to see.
MatPtr LoadMaterial(const char* name) {
    // The comma expression runs the registration once, on the first call, before any material is
    // loaded; later calls skip it.
    static bool registered = (RegisterRenderTypes(), true);
    (void)registered;
    MatPtr m = Assets::LoadShared<Material>(std::string("Materials/") + name);
    if (!m) m = std::make_shared<Material>(ShaderKind::LitFlat, Color::magenta(), name);
    return m;
}

// Takes the shape as a callable, so a mesh can be built in a member initializer or an array
// element.
template <typename Build>
MeshPtr MakeMesh(const char* name, Build build) {
    auto m = std::make_shared<Mesh>(name);
    build(*m);
    return m;
}

// Creates one drawable object. The parent is set first, so the position, angles and scale that
// follow are relative to it. Shadows are off unless asked for, which lets a model of several parts
// cast a single blob.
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

// The tag is set so that the benchmarks can find this camera again through Camera::main.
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
    MatPtr grass = LoadMaterial("Grass"), sand = LoadMaterial("Sand"),
           water = LoadMaterial("Water");
    MatPtr shallow = LoadMaterial("ShallowWater"), wood = LoadMaterial("Wood"),
           planks = LoadMaterial("Planks");
    MatPtr leaves = LoadMaterial("Leaves"), leavesLight = LoadMaterial("LeavesLight"),
           rock = LoadMaterial("Rock");
    MatPtr gold = LoadMaterial("Gold"), metal = LoadMaterial("Metal"), sail = LoadMaterial("Sail");
    MatPtr player = LoadMaterial("Player"), skin = LoadMaterial("Skin");
    MatPtr zoneSell = LoadMaterial("ZoneSell"), zoneBuild = LoadMaterial("ZoneBuild"),
           zoneShop = LoadMaterial("ZoneShop");

    MeshPtr sea = MakeMesh("sea", [](Mesh& m) { Msh::Box(m, {400, 0.2f, 400}); });
    MeshPtr ring =
        MakeMesh("shallows", [](Mesh& m) { Msh::Cone(m, 18, 8.8f, 8.8f, 0.04f, false); });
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
        Msh::RotModel(m, true, true, 10,
                      {{0.4f, 0}, {0.85f, 0.42f}, {0.95f, 0.62f}, {0.8f, 0.62f}, {0.74f, 0.36f}},
                      Tf(Vector3{}, Vector3{}, Vector3{0.7f, 1, 1.9f}));
    });
    MeshPtr sailShape =
        MakeMesh("sail", [](Mesh& m) { Msh::SectorSegment(m, 1.9f, 0.05f, 0, 180, 46, 1, false); });
};

// The size goes on the root, so trunk and foliage scale together and the heights below hold for a
// tree of size 1. Only the lower cone casts a shadow, giving one blob per tree.
void PineTree(IslandKit& k, Vector3 at, float size) {
    Transform* root = GameObject::Create("Pine")->transform();
    root->setPosition(at);
    root->setLocalScale({size, size, size});
    Place("Trunk", k.trunk, k.wood, {0, 0.55f, 0}, {}, {1, 1, 1}, root);
    Place("Low", k.pine, k.leaves, {0, 1.45f, 0}, {0, 20, 0}, {1, 1, 1}, root, true);
    // The same cone again, made smaller and turned from 20 to 47 degrees so that its seven sides
    // do not line up with those below.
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
    Place("Nugget", k.nugget, k.gold, {-0.3f, 0.55f, -0.3f}, {10, 60, 35}, {0.8f, 0.8f, 0.8f},
          root);
    Place("Nugget", k.nugget, k.gold, {0.05f, 0.75f, 0.25f}, {45, 10, 20}, {0.7f, 0.7f, 0.7f},
          root);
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

    const struct {
        float x, z, s;
        bool pine;
    } trees[] = {
        {-3.9f, 1.2f, 1.0f, true},  {-4.4f, -1.0f, 0.85f, true}, {-3.0f, 3.9f, 1.1f, true},
        {-0.8f, 4.6f, 0.9f, false}, {1.9f, 4.2f, 1.05f, true},   {3.8f, 2.7f, 0.9f, false},
        {4.5f, 0.6f, 1.0f, true},   {-3.3f, -3.1f, 0.8f, false}, {-2.2f, 3.1f, 0.75f, true},
        {0.5f, 3.3f, 0.8f, false},  {-1.2f, 2.2f, 0.7f, true},
    };
    for (const auto& t : trees) {
        float y = std::fabs(t.x + 2.2f) < 0.5f && std::fabs(t.z - 3.0f) < 0.5f ? 1.75f : 0.82f;
        if (t.pine)
            PineTree(k, {t.x, y, t.z}, t.s);
        else
            RoundTree(k, {t.x, y, t.z}, t.s);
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
        for (float z : {-1.5f, 0.2f, 1.6f})
            Place("Post", k.post, k.wood, {x, -0.3f, z}, {}, {1, 1, 1}, pier);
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
    Place("Handle", k.plank, k.wood, {0.38f, 0.55f, 0.15f}, {25, 0, -20}, {0.07f, 0.75f, 0.07f},
          hero);
    Place("Blade", k.plank, k.metal, {0.5f, 0.85f, 0.22f}, {25, 0, -20}, {0.05f, 0.22f, 0.3f},
          hero);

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

// ---- the raw floor --------------------------------------------------------------------------

using Clock = std::chrono::steady_clock;
double Since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

GLenum ToGl(BlendFactor f) {
    static const GLenum table[] = {GL_ZERO,
                                   GL_ONE,
                                   GL_DST_COLOR,
                                   GL_SRC_COLOR,
                                   GL_ONE_MINUS_DST_COLOR,
                                   GL_SRC_ALPHA,
                                   GL_ONE_MINUS_SRC_COLOR,
                                   GL_DST_ALPHA,
                                   GL_ONE_MINUS_DST_ALPHA,
                                   GL_SRC_ALPHA_SATURATE,
                                   GL_ONE_MINUS_SRC_ALPHA};
    int i = int(f);
    return i >= 0 && i < 11 ? table[i] : GL_ONE;
}

// Lights each vertex with one directional light plus ambient. The attribute locations must match
// the vertex arrays made in RawReplay: 0 and 1 for the mesh, 4 to 7 for the four columns of the
// instance matrix.
const char* const kMinimalVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec4 uColor;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec3 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 n = normalize(mat3(model) * aNormal);
    vColor = uColor.rgb * (uAmbient + uLightColor * max(dot(n, uToLight), 0.0));
    gl_Position = uViewProj * (model * vec4(aPosition, 1.0));
}
)";

// Passes the interpolated colour through with alpha 1. That suits the minimal shading, which draws
// everything without blending.
const char* const kMinimalFragment = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// The UI of one frame, kept and drawn again by Dear ImGui's GL backend in the UI's context.
class UiReplay {
public:
    explicit UiReplay(UiSystem* ui) {
        if (!ui || !ui->graphicsReady()) return;
        context_ = ui->context();
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context_);
        if (ImDrawData* d = ImGui::GetDrawData(); d && d->Valid) {
            data_ = *d;
            for (int i = 0; i < d->CmdListsCount; ++i)
                lists_.push_back(d->CmdLists[i]->CloneOutput());
            data_.CmdLists = lists_.data();
        }
        ImGui::SetCurrentContext(previous);
    }
    ~UiReplay() {
        for (ImDrawList* l : lists_) IM_DELETE(l);
    }
    UiReplay(const UiReplay&) = delete;
    UiReplay& operator=(const UiReplay&) = delete;

    void Draw() {
        if (lists_.empty()) return;
        ImGuiContext* previous = ImGui::GetCurrentContext();
        ImGui::SetCurrentContext(context_);
        ImGui_ImplOpenGL3_RenderDrawData(&data_);
        ImGui::SetCurrentContext(previous);
    }

private:
    ImGuiContext* context_ = nullptr;
    ImDrawData data_;
    std::vector<ImDrawList*> lists_;
};

// One camera's mesh batches and blob shadows replayed with nothing the renderer does around
// them: buffers and vertex arrays made once, then per frame a clear, the draws and the same
// hand-over to the window. The shadows use the renderer's shadow shader in both shadings.
// Particles are not replayed, so they count against the renderer; the UI is when given.
class RawReplay {
public:
    // Same takes the renderer's shader for each material with its blend and depth state. Minimal
    // draws everything with one small program, opaque and writing depth.
    enum class Shading { Same, Minimal };

    RawReplay(Renderer& renderer, const Camera& camera, Shading shading, UiReplay* ui = nullptr)
        : window_(renderer.window()), ui_(ui) {
        window_.MakeCurrent();
        Matrix4x4 viewProj = camera.viewProjectionMatrix();
        Vector3 camPos = camera.transform()->position();
        background_ = camera.backgroundColor;
        DrawList list;
        list.Build({viewProj, camPos, camera.cullingMask}, MeshRenderer::enabledRenderers(),
                   ParticleSystem::enabledSystems());
        const auto& inst = list.instances();
        glGenBuffers(1, &instances_);
        glBindBuffer(GL_ARRAY_BUFFER, instances_);
        glBufferData(GL_ARRAY_BUFFER,
                     GLsizeiptr(std::max<size_t>(inst.size(), 1) * sizeof(Matrix4x4)),
                     inst.empty() ? nullptr : inst.data(), GL_STATIC_DRAW);
        const int fog = MeshShader::SceneFog();
        if (!SetUpShadows(list, viewProj, camPos)) return;
        Material fallback(ShaderKind::Unlit, Color::magenta(), "Error");
        for (size_t i = 0; i < list.batches().size(); ++i) {
            const DrawBatch& b = list.batches()[i];
            if (int(i) == list.firstLateBatch()) firstLate_ = draws_.size();
            if (b.particles || !b.mesh || b.instanceCount == 0) continue;
            const Material& m = b.material ? *b.material : fallback;
            Draw d;
            d.shader = MeshShader::For(m, fog);
            bool perFace = shading == Shading::Same && d.shader.faceNormals();
            Buffers& mesh = MeshBuffers(*b.mesh, perFace);
            if (size_t(b.subMesh) >= mesh.ranges.size() ||
                mesh.ranges[size_t(b.subMesh)].count == 0)
                continue;
            d.program = shading == Shading::Same ? Program(d.shader, viewProj, camPos, fog)
                                                 : Minimal(viewProj);
            if (!d.program) return;
            d.count = mesh.ranges[size_t(b.subMesh)].count;
            d.offset = mesh.ranges[size_t(b.subMesh)].offset;
            d.indexType = mesh.indexType;
            d.instances = b.instanceCount;
            d.color = m.color();
            d.cutoff = m.cutoff();
            d.mirrored = b.mirrored;
            d.blends = shading == Shading::Same && m.blends();
            d.src = ToGl(m.srcBlend());
            d.dst = ToGl(m.dstBlend());
            d.zWrite = shading == Shading::Minimal || m.zWrite();
            glGenVertexArrays(1, &d.vao);
            glBindVertexArray(d.vao);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, MeshVertexData::kStride, nullptr);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, MeshVertexData::kStride,
                                  reinterpret_cast<void*>(12));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, MeshVertexData::kStride,
                                  reinterpret_cast<void*>(24));
            glBindBuffer(GL_ARRAY_BUFFER, instances_);
            std::uintptr_t base = std::uintptr_t(b.firstInstance) * sizeof(Matrix4x4);
            for (int c = 0; c < 4; ++c) {
                glEnableVertexAttribArray(GLuint(4 + c));
                glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                                      reinterpret_cast<void*>(base + std::uintptr_t(c) * 16));
                glVertexAttribDivisor(GLuint(4 + c), 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
            draws_.push_back(d);
        }
        if (list.firstLateBatch() >= int(list.batches().size())) firstLate_ = draws_.size();
        glBindVertexArray(0);
        ok_ = glGetError() == GL_NO_ERROR;
    }

    // Also runs after a setup that stopped halfway. GL ignores the name 0 in delete calls, so
    // handles that were not created need no test.
    ~RawReplay() {
        window_.MakeCurrent();
        for (Draw& d : draws_) glDeleteVertexArrays(1, &d.vao);
        for (auto& [key, m] : meshes_) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        glDeleteBuffers(1, &instances_);
        glDeleteBuffers(1, &shadowQuad_);
        glDeleteBuffers(1, &shadowBlobs_);
        glDeleteVertexArrays(1, &shadowVao_);
    }
    // The object owns GL names and deletes them; a copy would delete them a second time.
    RawReplay(const RawReplay&) = delete;
    RawReplay& operator=(const RawReplay&) = delete;

    bool ok() const { return ok_; }

    void Frame() {
        window_.ShowQueuedFrame();
        glViewport(0, 0, window_.drawableWidth(), window_.drawableHeight());
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glClearColor(background_.r, background_.g, background_.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glDisable(GL_BLEND);
        const Prog* used = nullptr;
        for (size_t i = 0; i < draws_.size(); ++i) {
            if (i == firstLate_) {
                DrawShadows();
                used = nullptr;
            }
            const Draw& d = draws_[i];
            if (d.program != used) {
                glUseProgram(d.program->program.id());
                used = d.program;
            }
            glUniform4f(d.program->color, d.color.r, d.color.g, d.color.b, d.color.a);
            if (d.shader.alphaTest && d.program->cutoff >= 0)
                glUniform1f(d.program->cutoff, d.cutoff);
            if (d.blends) {
                glEnable(GL_BLEND);
                glBlendFuncSeparate(d.src, d.dst, GL_ZERO, GL_ONE);
            } else {
                glDisable(GL_BLEND);
            }
            glDepthMask(d.zWrite ? GL_TRUE : GL_FALSE);
            glFrontFace(d.mirrored ? GL_CCW : GL_CW);
            glBindVertexArray(d.vao);
            glDrawElementsInstanced(GL_TRIANGLES, d.count, d.indexType,
                                    reinterpret_cast<void*>(d.offset), d.instances);
        }
        if (firstLate_ >= draws_.size()) DrawShadows();
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        if (ui_) ui_->Draw();
        window_.Present();
    }

private:
    // A location of -1 means the program has no such uniform, and GL ignores writes to it.
    struct Prog {
        GlProgram program;
        int color = -1, cutoff = -1;
    };
    // GL buffers for one mesh in one vertex layout. A vbo of 0 marks an entry that has not been
    // filled yet.
    struct Buffers {
        unsigned vbo = 0, ibo = 0, indexType = 0;
        std::vector<MeshVertexData::Range> ranges;
    };
    // All that Frame needs for one instanced draw, copied out so that neither the draw list nor
    // the materials are looked at again. The program is borrowed from programs_, where it is held
    // by a unique_ptr and so keeps its address.
    struct Draw {
        MeshShader shader;
        const Prog* program = nullptr;
        unsigned vao = 0, indexType = 0;
        std::size_t offset = 0;
        int count = 0, instances = 0;
        Color color;
        float cutoff = 0;
        bool mirrored = false, blends = false, zWrite = true;
        GLenum src = GL_ONE, dst = GL_ZERO;
    };

    bool SetUpShadows(const DrawList& list, const Matrix4x4& viewProj, Vector3 camPos) {
        shadowCount_ = RenderSettings::blobShadowStrength > 0 ? int(list.shadows().size()) : 0;
        std::string why;
        if (!shadowProgram_.Build(shaders::kShadowVertex, shaders::kShadowFragment, &why)) {
            std::fprintf(stderr, "bench_render: %s\n", why.c_str());
            return false;
        }
        GLuint id = shadowProgram_.id();
        glUseProgram(id);
        glUniformMatrix4fv(glGetUniformLocation(id, "uViewProj"), 1, GL_FALSE, viewProj.c.data());
        glUniform3f(glGetUniformLocation(id, "uCameraPos"), camPos.x, camPos.y, camPos.z);
        glUniform1f(glGetUniformLocation(id, "uStrength"),
                    std::clamp(RenderSettings::blobShadowStrength, 0.0f, 1.0f));
        glUniform1i(glGetUniformLocation(id, "uFogMode"), MeshShader::SceneFog());
        glUniform3f(glGetUniformLocation(id, "uFogParams"), RenderSettings::fogStartDistance,
                    RenderSettings::fogEndDistance, RenderSettings::fogDensity);
        Color c = RenderSettings::fogColor;
        glUniform3f(glGetUniformLocation(id, "uFogColor"), c.r, c.g, c.b);
        std::vector<float> blobs;
        for (const BlobShadow& b : list.shadows())
            blobs.insert(blobs.end(), {b.center.x, b.center.y, b.center.z, b.radius});
        const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        glGenVertexArrays(1, &shadowVao_);
        glBindVertexArray(shadowVao_);
        glGenBuffers(1, &shadowQuad_);
        glBindBuffer(GL_ARRAY_BUFFER, shadowQuad_);
        glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, nullptr);
        glGenBuffers(1, &shadowBlobs_);
        glBindBuffer(GL_ARRAY_BUFFER, shadowBlobs_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(std::max<size_t>(blobs.size(), 4) * sizeof(float)),
                     blobs.empty() ? nullptr : blobs.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 16, nullptr);
        glVertexAttribDivisor(1, 1);
        glBindVertexArray(0);
        return true;
    }

    // Changes blending and the depth mask without restoring them, since each draw in Frame sets
    // both. Culling is put back because Frame sets it just once, at the start.
    void DrawShadows() {
        if (shadowCount_ == 0) return;
        glUseProgram(shadowProgram_.id());
        // The quads are drawn whichever way they face.
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // The negative offset pulls the shadows toward the viewer, so they win the depth test
        // against the ground they lie on instead of flickering with it.
        glPolygonOffset(-1, -4);
        glBindVertexArray(shadowVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, shadowCount_);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
    }

    Buffers& MeshBuffers(const Mesh& mesh, bool perFace) {
        Buffers& b = meshes_[{mesh.id(), perFace}];
        if (b.vbo) return b;
        MeshVertexData data;
        data.Build(mesh, perFace);
        glGenBuffers(1, &b.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size()), data.vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &b.ibo);
        glBindVertexArray(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size()), data.indices.data(),
                     GL_STATIC_DRAW);
        b.indexType = data.indexSize == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
        b.ranges = data.subMeshes;
        return b;
    }

    void SetLight(const GlProgram& p, const Matrix4x4& viewProj) {
        glUniformMatrix4fv(glGetUniformLocation(p.id(), "uViewProj"), 1, GL_FALSE,
                           viewProj.c.data());
        Vector3 to{0, 1, 0};
        Color lc(0, 0, 0);
        if (const Light* sun = Light::main()) {
            to = -sun->direction().normalized();
            lc = sun->color * sun->intensity;
        }
        Color amb = RenderSettings::ambientLight;
        glUniform3f(glGetUniformLocation(p.id(), "uToLight"), to.x, to.y, to.z);
        glUniform3f(glGetUniformLocation(p.id(), "uLightColor"), lc.r, lc.g, lc.b);
        glUniform3f(glGetUniformLocation(p.id(), "uAmbient"), amb.r, amb.g, amb.b);
    }

    const Prog* Program(const MeshShader& shader, const Matrix4x4& viewProj, Vector3 camPos,
                        int fog) {
        auto& slot = programs_[shader.index()];
        if (slot) return slot.get();
        auto p = std::make_unique<Prog>();
        std::string why;
        if (!p->program.Build(shader.VertexSource().c_str(), shader.FragmentSource().c_str(),
                              &why)) {
            std::fprintf(stderr, "bench_render: %s\n", why.c_str());
            return nullptr;
        }
        GLuint id = p->program.id();
        glUseProgram(id);
        SetLight(p->program, viewProj);
        glUniform3f(glGetUniformLocation(id, "uCameraPos"), camPos.x, camPos.y, camPos.z);
        if (fog) {
            glUniform3f(glGetUniformLocation(id, "uFogParams"), RenderSettings::fogStartDistance,
                        RenderSettings::fogEndDistance, RenderSettings::fogDensity);
            Color c = RenderSettings::fogColor;
            glUniform3f(glGetUniformLocation(id, "uFogColor"), c.r, c.g, c.b);
        }
        p->color = glGetUniformLocation(id, "uColor");
        p->cutoff = glGetUniformLocation(id, "uCutoff");
        slot = std::move(p);
        return slot.get();
    }

    // Uses -1 as its key in the same map. A replay has one shading for its whole life, so this
    // entry and the variants from Program do not occur together.
    const Prog* Minimal(const Matrix4x4& viewProj) {
        auto& slot = programs_[-1];
        if (slot) return slot.get();
        auto p = std::make_unique<Prog>();
        std::string why;
        if (!p->program.Build(kMinimalVertex, kMinimalFragment, &why)) {
            std::fprintf(stderr, "bench_render: %s\n", why.c_str());
            return nullptr;
        }
        glUseProgram(p->program.id());
        SetLight(p->program, viewProj);
        p->color = glGetUniformLocation(p->program.id(), "uColor");
        slot = std::move(p);
        return slot.get();
    }

    Window& window_;
    UiReplay* ui_;
    Color background_;
    unsigned instances_ = 0;
    std::map<std::pair<std::uint64_t, bool>, Buffers> meshes_;
    std::map<int, std::unique_ptr<Prog>> programs_;
    std::vector<Draw> draws_;
    size_t firstLate_ = 0;  // draws from here on come after the shadows
    GlProgram shadowProgram_;
    unsigned shadowVao_ = 0, shadowQuad_ = 0, shadowBlobs_ = 0;
    int shadowCount_ = 0;
    bool ok_ = false;
};

// ---- benchmarks ---------------------------------------------------------------------------

bool HasDisplay() {
    // A variable that is set but empty counts as no display.
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

WindowOptions BenchWindow(int w, int h, bool shown) {
    WindowOptions o;
    o.width = w;
    o.height = h;
    o.offscreen = !shown;
    o.pace = false;  // as fast as it goes: the frame's own cost
    o.vsync = false;
    o.resizable = false;
    o.restWhenUnchanged = false;  // every frame is drawn, changed or not
    return o;
}

struct Offscreen {
    Runtime runtime;
    Renderer* renderer = nullptr;
    std::string error;
    Offscreen(int w, int h, bool shown = false) {
        renderer = Renderer::Install(runtime, BenchWindow(w, h, shown), &error);
    }
};

// 500 objects from 5 low-poly meshes and 4 materials, about 24k triangles in view.
void BuildScene500() {
    MatPtr mats[4] = {LoadMaterial("Grass"), LoadMaterial("Rock"), LoadMaterial("Wood"),
                      LoadMaterial("Gold")};
    MeshPtr meshes[5] = {
        MakeMesh("box",
                 [](Mesh& m) {
                     Msh::Box(m, {0.9f, 0.9f, 0.9f});
                 }),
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
        Vector3 pos{(float(col) - 12) * 1.25f * (1 + float(row) * 0.045f), 0.5f,
                    float(row) * 1.25f - 4};
        Place("obj", meshes[(i * 7) % 5], mats[(i * 3 + row) % 4], pos,
              {0, float(i * 37 % 360), 0});
    }
}

// The game as the app starts it: its runtime, a renderer and the UI, one scene loaded.
struct GameScene {
    std::filesystem::path dataDir;
    std::unique_ptr<Boot> boot;
    Renderer* renderer = nullptr;
    UiSystem* ui = nullptr;
    std::string error;

    GameScene(const std::string& scene, int w, int h, bool shown) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-render-XXXXXX").string();
        if (char* p = mkdtemp(pattern.data())) dataDir = p;
        BootSettings settings;
        settings.dataDir = dataDir.string();
        settings.firstScene = scene;
        settings.seed = 7;
        boot = std::make_unique<Boot>(std::move(settings));
        renderer = Renderer::Install(boot->runtime(), BenchWindow(w, h, shown), &error);
        if (!renderer) return;
        ui = &boot->runtime().AddSubsystem<UiSystem>();
        if (!boot->LoadFirstScene()) {
            error = "cannot load the scene " + scene;
            renderer = nullptr;
        }
    }
    ~GameScene() {
        if (ui) ui->ShutdownGraphics();
        boot.reset();
        std::error_code ec;
        if (!dataDir.empty()) std::filesystem::remove_all(dataDir, ec);
    }
};

// Rounds of kRoundFrames frames each of the renderer, the same-shader floor and the
// minimal-shader floor, interleaved so that a busy machine weighs on all three alike.
constexpr int kRoundFrames = 20;

void Measure(benchmark::State& state, Runtime& runtime, Renderer& renderer,
             UiSystem* uiSystem = nullptr) {
    for (int i = 0; i < 5; ++i) runtime.RunFrame(1.0f / 60);  // uploads and warm-up
    const Camera* cam = Camera::main();
    if (!cam) {
        state.SkipWithError("the scene has no main camera");
        return;
    }
    UiReplay ui(uiSystem);
    RawReplay same(renderer, *cam, RawReplay::Shading::Same, &ui);
    RawReplay minimal(renderer, *cam, RawReplay::Shading::Minimal, &ui);
    RawReplay sameNoUi(renderer, *cam, RawReplay::Shading::Same);
    if (!same.ok() || !minimal.ok() || !sameNoUi.ok()) {
        state.SkipWithError("the raw replay could not be set up");
        return;
    }
    for (int i = 0; i < 3; ++i) {
        same.Frame();
        minimal.Frame();
        sameNoUi.Frame();
    }
    runtime.setProfiling(true);
    RenderStats sum;
    std::vector<double> frameTimes;
    double rendererSeconds = 0, sameSeconds = 0, minimalSeconds = 0, sameNoUiSeconds = 0;
    for (auto _ : state) {
        auto t = Clock::now();
        for (int i = 0; i < kRoundFrames; ++i) {
            auto f = Clock::now();
            runtime.RunFrame(1.0f / 60);
            frameTimes.push_back(Since(f));
            const RenderStats& s = renderer.stats();
            sum.drawCalls += s.drawCalls;
            sum.triangles += s.triangles;
            sum.instances += s.instances;
            sum.meshUploads += s.meshUploads;
            sum.particles += s.particles;
            sum.submitSeconds += s.submitSeconds;
            sum.presentSeconds += s.presentSeconds;
        }
        rendererSeconds += Since(t);
        t = Clock::now();
        for (int i = 0; i < kRoundFrames; ++i) same.Frame();
        sameSeconds += Since(t);
        t = Clock::now();
        for (int i = 0; i < kRoundFrames; ++i) minimal.Frame();
        minimalSeconds += Since(t);
        t = Clock::now();
        for (int i = 0; i < kRoundFrames; ++i) sameNoUi.Frame();
        sameNoUiSeconds += Since(t);
        state.SetIterationTime(rendererSeconds / double(frameTimes.size()) * kRoundFrames);
    }
    const double frames = double(frameTimes.size());
    if (frames == 0) return;
    std::sort(frameTimes.begin(), frameTimes.end());
    const FrameProfile& p = runtime.profile();
    auto perFrame = [&](double v) { return benchmark::Counter(v / frames); };
    state.counters["fps"] = frames / rendererSeconds;
    state.counters["floor_same_fps"] = frames / sameSeconds;
    state.counters["floor_min_fps"] = frames / minimalSeconds;
    state.counters["ui_raster_ms"] = (sameSeconds - sameNoUiSeconds) / frames * 1e3;
    // The renderer's share of a frame: the render phase (scene and UI) and the frame's end
    // (hand-over and pacing, off here); the whole frame adds the game's own work.
    const double renderSeconds =
        p.phaseSeconds[FrameProfile::Render] + p.phaseSeconds[FrameProfile::EndOfFrame];
    state.counters["ratio_same"] = renderSeconds / sameSeconds;
    state.counters["ratio_min"] = renderSeconds / minimalSeconds;
    state.counters["frame_ratio_same"] = rendererSeconds / sameSeconds;
    state.counters["frame_ratio_min"] = rendererSeconds / minimalSeconds;
    state.counters["frame_ms"] = rendererSeconds / frames * 1e3;
    state.counters["p99_ms"] =
        frameTimes[std::min(frameTimes.size() - 1, size_t(frames * 0.99))] * 1e3;
    state.counters["update_ms"] =
        (p.phaseSeconds[FrameProfile::Input] + p.phaseSeconds[FrameProfile::Fixed] +
         p.phaseSeconds[FrameProfile::Update] + p.phaseSeconds[FrameProfile::Routines] +
         p.phaseSeconds[FrameProfile::LateUpdate]) /
        frames * 1e3;
    state.counters["render_ms"] = p.phaseSeconds[FrameProfile::Render] / frames * 1e3;
    state.counters["end_ms"] = p.phaseSeconds[FrameProfile::EndOfFrame] / frames * 1e3;
    state.counters["submit_ms"] = perFrame(sum.submitSeconds * 1e3);
    state.counters["present_ms"] = perFrame(sum.presentSeconds * 1e3);
    state.counters["draw_calls"] = perFrame(sum.drawCalls);
    state.counters["triangles"] = perFrame(sum.triangles);
    state.counters["instances"] = perFrame(sum.instances);
    state.counters["uploads"] = perFrame(sum.meshUploads);
    state.counters["particles"] = perFrame(sum.particles);
}

// Log echo is off while the window and the renderer come up. The scene is built after that, in the
// runtime which now exists.
template <typename Build>
void RunScene(benchmark::State& state, int w, int h, bool shown, Build build) {
    Log::SetEcho(false);
    Offscreen gl(w, h, shown);
    Log::SetEcho(true);
    if (!gl.renderer) {
        state.SkipWithError(gl.error.c_str());
        return;
    }
    build();
    Measure(state, gl.runtime, *gl.renderer);
}

void RunGameScene(benchmark::State& state, const char* scene, int w, int h, bool shown) {
    Log::SetEcho(false);
    GameScene game(scene, w, h, shown);
    Log::SetEcho(true);
    if (!game.renderer) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    Log::SetEcho(false);  // the game's own messages would break up the table
    Measure(state, game.boot->runtime(), *game.renderer, game.ui);
    Log::SetEcho(true);
}

// Twelve rounds of 20 frames, so each scene is measured over 240.
constexpr int kRounds = 12;

void BM_Scene500_1280x720(benchmark::State& state) {
    RunScene(state, 1280, 720, false, BuildScene500);
}
BENCHMARK(BM_Scene500_1280x720)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRounds)
    ->UseManualTime();

void IslandView(benchmark::State& state, bool shown) {
    std::unique_ptr<IslandKit> kit;
    RunScene(state, 540, 960, shown, [&] {
        kit = std::make_unique<IslandKit>();
        BuildDemoIsland(*kit);
    });
}
void BM_IslandView_540x960(benchmark::State& state) { IslandView(state, false); }
BENCHMARK(BM_IslandView_540x960)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kRounds)
    ->UseManualTime();

void BM_Main_540x960(benchmark::State& state) { RunGameScene(state, "Main", 540, 960, false); }
BENCHMARK(BM_Main_540x960)->Unit(benchmark::kMillisecond)->Iterations(kRounds)->UseManualTime();

void BM_Demo_540x960(benchmark::State& state) { RunGameScene(state, "Demo", 540, 960, false); }
BENCHMARK(BM_Demo_540x960)->Unit(benchmark::kMillisecond)->Iterations(kRounds)->UseManualTime();

// In a real window (registered in main when a display is there): the swap copies the frame out.
void BM_MainWindow_540x960(benchmark::State& state) { RunGameScene(state, "Main", 540, 960, true); }
void BM_DemoWindow_540x960(benchmark::State& state) { RunGameScene(state, "Demo", 540, 960, true); }

// Culling and batching alone, no GL: what the CPU spends before any GL call.
void BM_CullAndBatch500(benchmark::State& state) {
    Runtime runtime;
    Screen::Set(1280, 720);
    BuildScene500();
    Camera* cam = Camera::main();
    DrawList list;
    double cull = 0, batch = 0, n = 0;
    for (auto _ : state) {
        list.Build({cam->viewProjectionMatrix(), cam->transform()->position(), -1},
                   MeshRenderer::enabledRenderers(), ParticleSystem::enabledSystems());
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
    std::printf("island: %d draw calls, %d triangles, %d instances, %d culled\n", s.drawCalls,
                s.triangles, s.instances, s.culledRenderers);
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
    if (HasDisplay()) {
        benchmark::RegisterBenchmark("BM_MainWindow_540x960", BM_MainWindow_540x960)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kRounds)
            ->UseManualTime();
        benchmark::RegisterBenchmark("BM_DemoWindow_540x960", BM_DemoWindow_540x960)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(kRounds)
            ->UseManualTime();
    }
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
