// Particles simulate headless, with the null renderer: emission, lifetime, gravity, colour,
// and the automatic end.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 60;

class Particles : public ::testing::Test {
protected:
    Particles() { renderer = &runtime.AddSubsystem<NullRenderer>(); }

    // The returned component sits on an inactive object, which the test must activate once its
    // settings are in place. The start height of 1 is what the gravity test counts from, and the
    // fixed seed makes random values repeat.
    ParticleSystem* Make(bool playOnAwake = true) {
        auto* go = GameObject::Create("fx");
        go->transform()->setPosition({0, 1, 0});
        // Settings are read by Play, so an effect is set up inactive, then shown.
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->randomSeed = 7;
        ps->playOnAwake = playOnAwake;
        return ps;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) runtime.RunFrame(kFrame);
    }

    Runtime runtime;
    NullRenderer* renderer = nullptr;
};

TEST_F(Particles, BurstAtStartShowsOnTheFirstFrameAndDiesWithItsLifetime) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 0;
    ps->looping = false;
    ps->duration = 1;
    ps->startLifetime = 0.5f;
    ps->bursts = {{0, 12}};
    ps->gameObject()->SetActive(true);
    EXPECT_TRUE(ps->isPlaying());
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_EQ(renderer->stats().particles, 12);  // counted by the null renderer
    Frames(30);                                  // past 0.5 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_TRUE(ps->isPlaying());  // the cycle is not over
    Frames(31);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, SettingsMadeAfterAddingStillCount) {
    auto* go = GameObject::Create("fx");
    auto* ps = go->AddComponent<ParticleSystem>();  // active: plays at once
    ps->rateOverTime = 0;
    ps->bursts = {{0, 5}};
    ps->randomSeed = 9;
    Frames(1);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(Particles, RateEmitsOverTimeAndLaterBurstsFireOncePerCycle) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 30;
    // Longer than the two seconds simulated, so no particle dies and the count equals the total
    // emitted.
    ps->startLifetime = 10;
    ps->duration = 1;
    ps->bursts = {{0.5f, 100}};
    ps->gameObject()->SetActive(true);
    Frames(60);  // one second: 30 from the rate, 100 from the burst
    // Summed 1/60 steps may fall just short of or past a whole second, which can shift one rate
    // particle to the next frame.
    EXPECT_NEAR(ps->particleCount(), 130, 1);
    Frames(60);  // looping: the burst again
    // A burst that fired in the first cycle alone would give about 160.
    EXPECT_NEAR(ps->particleCount(), 260, 1);
}

TEST_F(Particles, GravityAndSpeedMoveParticles) {
    ParticleSystem* ps = Make(false);
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->startLifetime = 5;
    ps->gameObject()->SetActive(true);
    ps->Emit(1);
    ps->Simulate(1.0f);
    // One explicit step of a second: v = -9.81, moved by v * dt.
    EXPECT_NEAR(ps->particles()[0].velocity.y, -9.81f, 1e-4f);
    // The new velocity moves the particle, so it lands at 1 - 9.81 = -8.81; averaging the old and
    // new velocity would give about -3.9.
    EXPECT_NEAR(ps->particles()[0].position.y, 1 - 9.81f, 1e-3f);

    ParticleSystem* cone = Make(false);
    cone->startSpeed = 4;
    cone->shape = ParticleShape::Cone;
    cone->shapeAngle = 10;
    cone->gameObject()->SetActive(true);
    cone->Emit(50);
    for (const Particle& p : cone->particles()) {
        EXPECT_NEAR(p.velocity.magnitude(), 4, 1e-4f);
        // At the 10 degree edge the upward part is 4 * cos(10) = 3.939 and the limit at 10.5
        // degrees is 3.933, so the half degree is slack for rounding.
        EXPECT_GT(p.velocity.y, 4 * std::cos(10.5f * kDeg2Rad));  // inside the cone around up
    }
}

TEST_F(Particles, ColourAndSizeOverLifetime) {
    ParticleSystem* ps = Make(false);
    ps->startColor = Color(1, 0, 0, 1);
    ps->endColor = Color(0, 0, 1, 0);
    ps->colorOverLifetime = true;
    ps->startLifetime = 2;
    ps->startSize = 1;
    ps->endSizeScale = 0;
    ps->gameObject()->SetActive(true);
    ps->Emit(1);
    // One second of a two second lifetime puts the particle halfway, so red, blue, alpha and size
    // each sit at 0.5, the middle of their range.
    ps->Simulate(1);
    const Particle& p = ps->particles()[0];
    Color c = ps->ColorOf(p);
    EXPECT_NEAR(c.r, 0.5f, 1e-5f);
    EXPECT_NEAR(c.b, 0.5f, 1e-5f);
    EXPECT_NEAR(c.a, 0.5f, 1e-5f);
    EXPECT_NEAR(ps->SizeOf(p), 0.5f, 1e-5f);
}

TEST_F(Particles, PausedGameFreezesParticles) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 60;
    ps->gameObject()->SetActive(true);
    Frames(30);
    int n = ps->particleCount();
    // A copy to compare with later: the count alone could stay equal while the particles moved.
    Vector3 p = ps->particles()[0].position;
    Time::setTimeScale(0);
    Frames(30);
    Time::setTimeScale(1);
    EXPECT_EQ(ps->particleCount(), n);
    EXPECT_EQ(ps->particles()[0].position, p);
}

TEST_F(Particles, StopLetsParticlesFadeOutThenTheStopActionRuns) {
    ParticleSystem* ps = Make();
    ps->rateOverTime = 60;
    ps->startLifetime = 0.25f;
    ps->stopAction = ParticleStopAction::Destroy;
    ps->gameObject()->SetActive(true);
    // Taken while the object lives, because ps goes away with it and must not be used after the
    // last frames. Those 20 frames take 0.33 s, longer than the 0.25 s lifetime.
    Ref<GameObject> go(ps->gameObject());
    Frames(30);
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_GT(ps->particleCount(), 0);
    Frames(20);
    EXPECT_FALSE(go);  // destroyed once the last particle died
}

TEST_F(Particles, NonLoopingEffectEndsByItselfAndCanDisable) {
    ParticleSystem* ps = Make();
    ps->looping = false;
    ps->duration = 0.2f;
    ps->startLifetime = 0.1f;
    ps->rateOverTime = 100;
    ps->stopAction = ParticleStopAction::Disable;
    ps->gameObject()->SetActive(true);
    // A particle born near 0.2 s lives 0.1 s more, so the effect is over by about 0.3 s, well
    // within these 0.5 s. Disable keeps the component, so it can be played again below.
    Frames(30);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
    // Shown again, it plays again (play on awake only once, so Play is asked for).
    ps->gameObject()->SetActive(true);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    Frames(30);
    EXPECT_FALSE(ps->gameObject()->activeSelf());
}

TEST_F(Particles, SameSeedSameParticles) {
    ParticleSystem* a = Make(false);
    ParticleSystem* b = Make(false);
    for (ParticleSystem* ps : {a, b}) {
        ps->shape = ParticleShape::Sphere;
        ps->startSpeedSpread = 2;
        ps->gameObject()->SetActive(true);
        ps->Emit(10);
    }
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(a->particles()[size_t(i)].velocity, b->particles()[size_t(i)].velocity);
}

TEST_F(Particles, MaxParticlesCaps) {
    ParticleSystem* ps = Make(false);
    ps->maxParticles = 20;
    ps->gameObject()->SetActive(true);
    ps->Emit(50);
    EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(Particles, NullRendererRefusesScreenshotsAndExpiresDebugLines) {
    DebugDraw::Clear();
    DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::red());         // this frame only
    DebugDraw::Ray({0, 0, 0}, {0, 1, 0}, Color::green(), 0.5f);  // half a second
    renderer->RequestScreenshot("/tmp/none.png");
    Log::SetEcho(false);
    Frames(1);
    Log::SetEcho(true);
    EXPECT_EQ(renderer->stats().debugLines, 2);
    EXPECT_FALSE(renderer->screenshotError().empty());
    EXPECT_EQ(DebugDraw::lines().size(), 1u);
    Frames(30);
    EXPECT_TRUE(DebugDraw::lines().empty());
}

}  // namespace
