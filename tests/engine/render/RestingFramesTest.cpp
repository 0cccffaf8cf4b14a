// A window that rests: a frame whose picture would be the one on screen is not drawn again,
// and any change to what is seen (or a screenshot) draws it. Offscreen, with resting turned on
// as a shown window has it; a still screen waits for the player at a low rate. Skipped (not
// failed) where no GL ES 3 exists.
#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/EventPump.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/MeshFilter.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "toolkit/Msh.h"

using namespace engine;

namespace {

class RestingFrames : public ::testing::Test {
public:  // the cases below change the scene through the fixture
    void SetUp() override {
        RenderSettings::Reset();
        WindowOptions o;
        o.width = 64;
        o.height = 64;
        o.offscreen = true;
        o.restOffscreen = true;
        o.pace = false;
        o.vsync = false;
        std::string error;
        runtime.AddSubsystem<EventPump>();
        renderer = Renderer::Install(runtime, o, &error);
        if (!renderer)
            GTEST_SKIP() << "no OpenGL ES 3 offscreen context here, GL tests skipped: " << error;
        auto* go = GameObject::Create("Main Camera");
        go->setTag("MainCamera");
        go->transform()->SetPositionAndRotation({0, 0, -4}, Quaternion::identity());
        cam = go->AddComponent<Camera>();
        auto cube = std::make_shared<Mesh>("cube");
        Msh::Box(*cube, {1, 1, 1});
        material = std::make_shared<Material>(ShaderKind::Unlit, Color(1, 0, 0), "Red");
        box = GameObject::Create("Box");
        box->AddComponent<MeshFilter>(cube);
        box->AddComponent<MeshRenderer>(material);
    }
    void TearDown() override { RenderSettings::Reset(); }

    // Whether the frame was drawn.
    bool Drew() {
        runtime.RunFrame(1.0f / 60);
        return !renderer->stats().rested;
    }

    void Send(SDL_WindowEventID what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = Uint8(what);
        e.window.windowID = SDL_GetWindowID(renderer->window().sdlWindow());
        SDL_PushEvent(&e);
    }

    Runtime runtime;
    Renderer* renderer = nullptr;
    Camera* cam = nullptr;
    std::shared_ptr<Material> material;
    GameObject* box = nullptr;
};

TEST_F(RestingFrames, OnlyAChangeToWhatIsSeenDrawsTheFrameAgain) {
    struct Case {
        const char* change;
        std::function<void(RestingFrames&)> apply;
    };
    const std::vector<Case> cases = {
        {"the box moves",
         [](RestingFrames& t) {
             t.box->transform()->setPosition({0.2f, 0, 0});
         }},
        {"the box turns",
         [](RestingFrames& t) {
             t.box->transform()->setEulerAngles({0, 30, 0});
         }},
        {"its material's colour",
         [](RestingFrames& t) { t.material->SetColor("_Color", Color(0, 1, 0)); }},
        {"the camera moves",
         [](RestingFrames& t) {
             t.cam->transform()->setPosition({0, 0.5f, -4});
         }},
        {"the background",
         [](RestingFrames& t) { t.cam->backgroundColor = Color(0.3f, 0.6f, 0.1f); }},
        {"the ambient light",
         [](RestingFrames&) { RenderSettings::ambientLight = Color(0.5f, 0.5f, 0.5f); }},
        {"the box is hidden", [](RestingFrames& t) { t.box->SetActive(false); }},
        {"the box is shown", [](RestingFrames& t) { t.box->SetActive(true); }},
    };
    EXPECT_TRUE(Drew()) << "the first frame";
    EXPECT_FALSE(Drew()) << "nothing changed";
    for (const Case& c : cases) {
        c.apply(*this);
        EXPECT_TRUE(Drew()) << c.change;
        EXPECT_FALSE(Drew()) << "after " << c.change << ", nothing changed";
    }
}

TEST_F(RestingFrames, LiveParticlesAndScreenshotsAlwaysDraw) {
    EXPECT_TRUE(Drew());
    EXPECT_FALSE(Drew());
    std::string path = ::testing::TempDir() + "resting-frame.png";
    renderer->RequestScreenshot(path);
    EXPECT_TRUE(Drew()) << "a screenshot needs its frame drawn";
    EXPECT_TRUE(renderer->screenshotError().empty()) << renderer->screenshotError();

    auto* puff = GameObject::Create("Puff");
    puff->SetActive(false);
    auto* ps = puff->AddComponent<ParticleSystem>();
    ps->rateOverTime = 0;
    ps->bursts = {{0, 10}};
    ps->startSpeed = 1;
    ps->startLifetime = 5;
    puff->SetActive(true);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(Drew()) << "frame " << i << " with particles moving";
}

TEST_F(RestingFrames, AWindowNobodyLooksAtDrawsOnlyWhenUncovered) {
    EXPECT_TRUE(Drew());
    Send(SDL_WINDOWEVENT_FOCUS_LOST);
    box->transform()->setPosition({0.2f, 0, 0});
    EXPECT_FALSE(Drew()) << "without focus, a change waits";
    // Shown again without focus (no window manager hands it back): the picture once, as it is.
    Send(SDL_WINDOWEVENT_EXPOSED);
    EXPECT_TRUE(Drew()) << "uncovered";
    box->transform()->setPosition({0.4f, 0, 0});
    EXPECT_FALSE(Drew()) << "still without focus";
    Send(SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(Drew()) << "focus back";
    Send(SDL_WINDOWEVENT_MINIMIZED);
    box->transform()->setPosition({0.6f, 0, 0});
    EXPECT_FALSE(Drew()) << "minimised";
    Send(SDL_WINDOWEVENT_RESTORED);
    EXPECT_TRUE(Drew()) << "restored";
    EXPECT_FALSE(Drew()) << "restored, nothing changed";
}

TEST(WindowPacing, AStillPictureSlowsToTheRestingRateAfterEnoughUnchangedFrames) {
    constexpr int kSlow = Window::kFramesBeforeSlowing;
    struct Case {
        int unchanged, fps;
        double seconds;
    } cases[] = {
        {0, 60, 1.0 / 60},
        {kSlow - 1, 60, 1.0 / 60},
        {kSlow, 60, 1.0 / Window::kRestingFrameRate},
        {kSlow + 500, 30, 1.0 / Window::kRestingFrameRate},
        {kSlow, Window::kRestingFrameRate / 2, 2.0 / Window::kRestingFrameRate},  // already slower
        {kSlow, 0, 0},                                                            // no pacing
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(Window::PeriodAfter(c.unchanged, c.fps), c.seconds)
            << c.unchanged << " unchanged frames at " << c.fps << " fps";
}

TEST_F(RestingFrames, AStillScreenWaitsForThePlayerAndAnEventEndsTheWait) {
    struct Restore {
        int fps = Time::targetFrameRate();
        ~Restore() { Time::setTargetFrameRate(fps); }
    } restore;
    Time::setTargetFrameRate(500);  // short frames before the resting ones
    Window& window = renderer->window();
    window.setPacing(true);
    EXPECT_TRUE(Drew());
    for (int i = 0; i < Window::kFramesBeforeSlowing; ++i) EXPECT_FALSE(Drew());
    EXPECT_EQ(window.unchangedFrames(), Window::kFramesBeforeSlowing);
    // Resting: a held frame waits out the resting period, which its profiled cost leaves out.
    runtime.setProfiling(true);
    EXPECT_FALSE(Drew());
    const double rested = window.restedSeconds();
    EXPECT_GT(rested, 0.5 / Window::kRestingFrameRate);
    ASSERT_FALSE(runtime.profile().frameSeconds.empty());
    EXPECT_LT(runtime.profile().frameSeconds.back(), rested);
    // Something the player does ends the wait, and stays queued for the next frame to take.
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    window.Rest();
    EXPECT_LT(window.restedSeconds(), 0.5 / Window::kRestingFrameRate);
    SDL_Event queued{};
    EXPECT_EQ(SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT), 1);
    // A drawn frame brings back the target rate.
    box->transform()->setPosition({0.2f, 0, 0});
    EXPECT_TRUE(Drew());
    EXPECT_EQ(window.unchangedFrames(), 0);
    EXPECT_EQ(window.restedSeconds(), 0);
}

}  // namespace
