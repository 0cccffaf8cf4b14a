// The GL renderer, offscreen through SDL's offscreen driver: pixels, lighting, blending,
// instancing, uploads and the PNG screenshot. Skipped (not failed) where no GL ES 3 exists.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "toolkit/Msh.h"

using namespace engine;

namespace {

// Draws small scenes with the real renderer in a hidden 96 by 96 window and checks the resulting
// pixels and draw statistics. The fixture installs the Renderer in its Runtime and makes a camera
// and a shared cube; Add places objects, and Frame runs one frame and returns the picture. That
// picture comes from Grabber, a subsystem running just after the renderer, so a test must add one
// before it calls Frame. Tests that only read stats() or the screenshot file do without it.
// RenderSettings is shared by the whole program, so it is reset around each test.
constexpr int kSize = 96;

struct Rgb {
    int r, g, b;
};

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        RenderSettings::Reset();
        WindowOptions o;
        o.width = kSize;
        o.height = kSize;
        o.offscreen = true;
        o.pace = false;
        o.vsync = false;
        std::string error;
        renderer = Renderer::Install(runtime, o, &error);
        if (!renderer)
            GTEST_SKIP() << "no OpenGL ES 3 offscreen context here, GL tests skipped: " << error;
        auto* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform()->SetPositionAndRotation({0, 0, -4}, Quaternion::identity());
        cam = go->AddComponent<Camera>();
        cam->backgroundColor = Color(0, 0, 1);
        cube = std::make_shared<Mesh>("cube");
        Msh::Box(*cube, {1, 1, 1});
    }
    void TearDown() override { RenderSettings::Reset(); }

    MeshRenderer* Add(Vector3 pos, std::shared_ptr<Material> mat,
                      std::shared_ptr<Mesh> mesh = nullptr) {
        auto* go = GameObject::Create("obj");
        go->transform()->setPosition(pos);
        go->AddComponent<MeshFilter>(mesh ? mesh : cube);
        return go->AddComponent<MeshRenderer>(std::move(mat));
    }
    // The camera above and behind the origin, a white sun shining straight down, ambient 0.2.
    void LookDownUnderASunOverhead() {
        cam->transform()->SetPositionAndRotation({0, 3, -4}, Quaternion::Euler(36.87f, 0, 0));
        auto* sun = GameObject::Create("sun")->AddComponent<Light>();
        sun->transform()->setRotation(Quaternion::Euler(90, 0, 0));
        sun->color = Color::white();
        RenderSettings::ambientLight = Color(0.2f, 0.2f, 0.2f);
    }
    // Pixel at screen coordinates from the bottom-left, of the frame just drawn.
    Rgb Pixel(const PixelImage& img, int x, int y) {
        size_t i = (size_t(img.height - 1 - y) * size_t(img.width) + size_t(x)) * 4;
        return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
    }
    Rgb At(const PixelImage& img, Vector3 world) {
        Vector3 s = cam->WorldToScreenPoint(world);
        return Pixel(img, int(s.x), int(s.y));
    }
    // Renders a frame and reads it before it is shown.
    PixelImage Frame() {
        runtime.RunFrame(1.0f / 60);
        return last;
    }

    // Declared first, so it is destroyed after the members below. renderer and cam are plain
    // pointers and are not freed here.
    Runtime runtime;
    Renderer* renderer = nullptr;
    Camera* cam = nullptr;
    std::shared_ptr<Mesh> cube;
    PixelImage last;
};

// Reads the picture between Render and EndFrame, where the UI would draw.
class Grabber : public Subsystem {
public:
    Grabber(Renderer& r, PixelImage& out) : r_(r), out_(out) {}
    // One step after the renderer, so the picture is complete when it is read. After the buffers
    // are swapped, the back buffer's contents are no longer defined.
    int priority() const override { return SubsystemPriority::kRender + 1; }
    void Render() override { out_ = r_.ReadPixels(); }

private:
    Renderer& r_;
    // Refers to the fixture's image, which each frame overwrites.
    PixelImage& out_;
};

TEST_F(Offscreen, CentreShowsTheObjectAndTheRestTheBackground) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    Add({0, 0, 0}, std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)));
    PixelImage img = Frame();
    ASSERT_EQ(img.width, kSize);
    Rgb c = Pixel(img, kSize / 2, kSize / 2);
    EXPECT_EQ(c.r, 255);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    Rgb corner = Pixel(img, 2, 2);
    EXPECT_EQ(corner.b, 255);
    EXPECT_EQ(corner.r, 0);
}

TEST_F(Offscreen, LightFromAboveLightsTheTopNotTheFront) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    LookDownUnderASunOverhead();
    for (ShaderKind kind : {ShaderKind::LitFlat, ShaderKind::LitSmooth}) {
        auto mat = std::make_shared<Material>(kind, Color::white());
        MeshRenderer* r = Add({0, 0, 0}, mat);
        PixelImage img = Frame();
        Rgb top = At(img, {0, 0.5f, 0.1f});
        Rgb front = At(img, {0, -0.1f, -0.5f});
        // Ambient light plus the full sun takes a white top face close to 255.
        EXPECT_GT(top.g, 240) << Material::ShaderName(kind);
        // The front is edge-on to the sun and keeps only the ambient part, 0.2 * 255 = 51.
        EXPECT_NEAR(front.g, 51, 6) << Material::ShaderName(kind);  // ambient only
        // Removed at once, or the next shader's cube would be drawn in the same place as this one.
        runtime.DestroyImmediate(r->gameObject());
    }
}

TEST_F(Offscreen, FlatShadingLightsFacesByTheirOwnNormalWhateverTheMeshSays) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    LookDownUnderASunOverhead();
    auto wrong = std::make_shared<Mesh>("normals pointing down");
    Msh::Box(*wrong, {1, 1, 1});
    wrong->setNormals(std::vector<Vector3>(size_t(wrong->vertexCount()), Vector3{0, -1, 0}));
    // The same mesh drawn smooth uses those normals; flat does not look at them.
    struct Case {
        ShaderKind kind;
        bool topLit;
    } cases[] = {{ShaderKind::LitFlat, true}, {ShaderKind::LitSmooth, false}};
    for (const Case& c : cases) {
        MeshRenderer* r = Add({0, 0, 0}, std::make_shared<Material>(c.kind, Color::white()), wrong);
        Rgb top = At(Frame(), {0, 0.5f, 0.1f});
        if (c.topLit)
            EXPECT_GT(top.g, 240) << Material::ShaderName(c.kind);
        else
            EXPECT_NEAR(top.g, 51, 6) << Material::ShaderName(c.kind);
        runtime.DestroyImmediate(r->gameObject());
    }
}

TEST_F(Offscreen, MirroredObjectsShowTheirOuterFaces) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    auto* sun =
        GameObject::Create("sun")->AddComponent<Light>();  // shining along +z, from the camera
    sun->color = Color::white();
    RenderSettings::ambientLight = Color(0.1f, 0.1f, 0.1f);
    MeshRenderer* r =
        Add({0, 0, 0}, std::make_shared<Material>(ShaderKind::LitSmooth, Color::white()));
    r->transform()->setLocalScale({-1, 1, 1});
    // Seen from inside (the wrong faces culled) the far faces would face away from the light.
    EXPECT_GT(Pixel(Frame(), kSize / 2, kSize / 2).r, 240);
}

TEST_F(Offscreen, ScreenFollowsTheWindowSize) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    Add({0, 0, 0}, std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)));
    // Resized after the renderer was installed, so the next frame has to pick up the new size by
    // itself.
    SDL_SetWindowSize(renderer->window().sdlWindow(), 120, 60);
    PixelImage img = Frame();
    EXPECT_EQ(Screen::width(), 120);
    EXPECT_EQ(Screen::height(), 60);
    ASSERT_EQ(img.width, 120);
    ASSERT_EQ(img.height, 60);
    // The picture is no longer square, and its middle is now (60, 30).
    EXPECT_EQ(Pixel(img, 60, 30).r, 255);  // still centred
    EXPECT_EQ(Pixel(img, 2, 30).b, 255);
}

TEST(WindowTest, NoDisplayIsAClearErrorNotACrash) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display && *display) || (wayland && *wayland)) GTEST_SKIP() << "a display is present";
    // The variable belongs to the whole process, and one naming a driver that needs no display
    // would let the window open. It is cleared for the call and put back before the checks; an
    // empty value counts as unset.
    std::string saved = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
    unsetenv("SDL_VIDEODRIVER");
    WindowOptions o;
    o.offscreen = false;
    // Turns off the fallback, which would otherwise hide the missing display.
    o.offscreenIfNoDisplay = false;
    std::string error;
    auto w = Window::Open(o, &error);
    if (!saved.empty()) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    EXPECT_FALSE(w);
    EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

TEST_F(Offscreen, FogTintsDistantObjects) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 8;
    RenderSettings::fogColor = Color(0, 1, 0);
    Add({0, 0, 0}, std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)));
    Rgb c = Pixel(Frame(), kSize / 2, kSize / 2);
    // The front face is 3.5 away: a little less than half fog.
    EXPECT_NEAR(c.r, 255 * 4.5 / 8, 8);
    // Fog's share is 3.5 / 8, about 0.44, which gives green near 112 and leaves red near 143.
    EXPECT_NEAR(c.g, 255 * 3.5 / 8, 8);
}

TEST_F(Offscreen, EveryFogModeTintsByItsOwnCurve) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    RenderSettings::fog = true;
    RenderSettings::fogColor = Color(0, 1, 0);
    RenderSettings::fogStartDistance = 0;
    RenderSettings::fogEndDistance = 8;
    RenderSettings::fogDensity = 0.2f;
    // The front face is 3.5 away: the share of the object's own colour left at that distance.
    struct Case {
        FogMode mode;
        double kept;
    } cases[] = {{FogMode::Linear, 4.5 / 8},
                 {FogMode::Exponential, std::exp(-0.2 * 3.5)},
                 {FogMode::ExponentialSquared, std::exp(-0.7 * 0.7)}};
    Add({0, 0, 0}, std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)));
    for (const Case& c : cases) {
        // Changed between frames with the same object and material, so the renderer has to follow
        // the setting each frame.
        RenderSettings::fogMode = c.mode;
        Rgb px = Pixel(Frame(), kSize / 2, kSize / 2);
        EXPECT_NEAR(px.r, 255 * c.kept, 8) << int(c.mode);
        EXPECT_NEAR(px.g, 255 * (1 - c.kept), 8) << int(c.mode);
    }
    RenderSettings::fog = false;  // and off again: the plain build
    EXPECT_EQ(Pixel(Frame(), kSize / 2, kSize / 2).r, 255);
}

TEST_F(Offscreen, FadeBlendsOverWhatIsBehind) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    // Black adds nothing to the blend, so the pixel shows the glass's share alone: 0.5 * 255 =
    // 127.5.
    cam->backgroundColor = Color(0, 0, 0);
    auto glass = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 1, 1, 0.5f));
    glass->SetRenderingMode(RenderingMode::Fade);
    Add({0, 0, 0}, glass);
    Rgb c = Pixel(Frame(), kSize / 2, kSize / 2);
    // Both faces along the view blend: the back face is culled, so one layer of half white.
    EXPECT_NEAR(c.r, 128, 3);

    auto premul = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0, 0.25f));
    // The red must be weighted by its alpha exactly once: 0.25 * 255 = 64, with 0.75 * 255 = 191
    // of the blue behind it.
    premul->SetRenderingMode(RenderingMode::Transparent);
    // The first cube now serves as the solid blue backdrop for the second.
    glass->SetRenderingMode(RenderingMode::Opaque);
    glass->setColor(Color(0, 0, 1));
    Add({0, 0, -1.5f}, premul);  // in front of the now opaque blue cube
    c = Pixel(Frame(), kSize / 2, kSize / 2);
    EXPECT_NEAR(c.r, 64, 3);
    EXPECT_NEAR(c.b, 191, 3);
}

TEST_F(Offscreen, CutoutDiscardsBelowTheThreshold) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    auto leaf = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0, 0.4f));
    // The two alphas, 0.4 here and 0.6 below, lie on either side of the cutoff. A kept pixel is
    // drawn at full strength, not blended.
    leaf->SetRenderingMode(RenderingMode::Cutout);
    Add({0, 0, 0}, leaf);
    EXPECT_EQ(Pixel(Frame(), kSize / 2, kSize / 2).b, 255);  // see-through: the background
    leaf->setColor(Color(1, 0, 0, 0.6f));
    EXPECT_EQ(Pixel(Frame(), kSize / 2, kSize / 2).r, 255);
}

TEST_F(Offscreen, SharedMeshAndMaterialDrawInOneCallAndUploadOnce) {
    auto mat = std::make_shared<Material>(ShaderKind::LitFlat, Color(0.8f, 0.6f, 0.2f));
    // Two rows of five cubes, x from -2 to 2 and y at -0.5 and 0.5. Only their positions differ,
    // which is what lets them share one call.
    for (int i = 0; i < 10; ++i) Add({float(i % 5) - 2, float(i / 5) - 0.5f, 3}, mat);
    runtime.RunFrame(1.0f / 60);
    RenderStats s = renderer->stats();
    EXPECT_EQ(s.drawCalls, 1);
    EXPECT_EQ(s.instances, 10);
    // Counted over all instances: 10 cubes of 12 triangles.
    EXPECT_EQ(s.triangles, 120);
    EXPECT_EQ(s.meshUploads, 1);
    runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(renderer->stats().meshUploads, 0);
    // Recalculating raises the mesh's version even if the normals come out the same, and the
    // version decides whether it is sent again.
    cube->RecalculateNormals();  // changed: sent again, once
    runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(renderer->stats().meshUploads, 1);
    runtime.RunFrame(1.0f / 60);
    EXPECT_EQ(renderer->stats().meshUploads, 0);
}

TEST_F(Offscreen, ShadowsParticlesAndLinesEachTakeOneCall) {
    runtime.AddSubsystem<Grabber>(*renderer, last);
    cam->transform()->SetPositionAndRotation({0, 4, -4}, Quaternion::Euler(45, 0, 0));
    auto ground = std::make_shared<Mesh>();
    Msh::Box(*ground, {10, 0.2f, 10});
    // The ground is 0.2 thick and centred at -0.1, so its top is at y = 0, where the pixels are
    // read. It is white and unlit, so any darkening comes from the shadows.
    Add({0, -0.1f, 0}, std::make_shared<Material>(ShaderKind::Unlit, Color(1, 1, 1)), ground);
    // Casters drawn fully cut out, so the whole blob under them shows.
    auto invisible = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 1, 0, 0));
    invisible->SetRenderingMode(RenderingMode::Cutout);
    for (float x : {-1.5f, 1.5f}) Add({x, 0.5f, 1}, invisible)->castShadows = true;
    auto* ps = GameObject::Create("fx")->AddComponent<ParticleSystem>();
    // No steady emission, so the 20 particles from Emit are the only ones; with no speed they stay
    // where they start.
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->Emit(20);
    DebugDraw::Line({-1, 0.1f, 0}, {1, 0.1f, 0}, Color::red());
    PixelImage img = Frame();
    RenderStats s = renderer->stats();
    EXPECT_EQ(s.shadows, 2);
    EXPECT_EQ(s.particles, 20);
    EXPECT_EQ(s.debugLines, 1);
    // The ground and the cubes differ in mesh and material and so need a call each, while the two
    // casters share one. Shadows, particles and lines add one each, 5 in all.
    EXPECT_EQ(s.drawCalls, 2 + 1 + 1 + 1);  // ground, cubes, shadows, particles, lines
    // Under a caster the ground is darker than in the open; darkest at the centre.
    Rgb centre = At(img, {-1.5f, 0, 1});
    Rgb edge = At(img, {-1.5f + 0.6f, 0, 1});
    Rgb open = At(img, {-3.5f, 0, -1});
    EXPECT_EQ(open.r, 255);
    EXPECT_NEAR(centre.r, 255 * (1 - RenderSettings::blobShadowStrength), 4);
    // 0.6 from the centre is still under the blob but nearer its rim, so it must be lighter than
    // the centre and darker than open ground.
    EXPECT_GT(edge.r, centre.r + 10);
    EXPECT_LT(edge.r, open.r);
    // Debug lines are kept outside the fixture, so they are cleared before another test draws.
    DebugDraw::Clear();
}

TEST_F(Offscreen, ScreenshotWritesAPngOfTheFrame) {
    Add({0, 0, 0}, std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0)));
    auto path = (std::filesystem::temp_directory_path() / "island_render_test.png").string();
    std::filesystem::remove(path);
    renderer->RequestScreenshot(path);
    EXPECT_TRUE(renderer->screenshotPending());
    Log::SetEcho(false);
    runtime.RunFrame(1.0f / 60);
    Log::SetEcho(true);
    EXPECT_FALSE(renderer->screenshotPending());
    ASSERT_TRUE(renderer->screenshotError().empty()) << renderer->screenshotError();
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_TRUE(data) << "cannot read back " << path;
    EXPECT_EQ(w, kSize);
    EXPECT_EQ(h, kSize);
    bool varied = false;
    for (int i = 4; i < w * h * 4 && !varied; i += 4)
        varied = data[i] != data[0] || data[i + 2] != data[2];
    EXPECT_TRUE(varied) << "the picture is one colour";
    const unsigned char* centre = data + ((h / 2) * w + w / 2) * 4;
    EXPECT_GT(centre[0], 200);
    EXPECT_LT(centre[2], 50);
    EXPECT_EQ(centre[3], 255);
    stbi_image_free(data);
    std::filesystem::remove(path);

    renderer->RequestScreenshot("/nonexistent-dir/shot.png");
    Log::SetEcho(false);
    runtime.RunFrame(1.0f / 60);
    Log::SetEcho(true);
    EXPECT_NE(renderer->screenshotError().find("/nonexistent-dir/shot.png"), std::string::npos);
}

}  // namespace
