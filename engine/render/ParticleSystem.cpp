#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Material.h"

namespace engine {

ParticleSystem::~ParticleSystem() { EnabledList<ParticleSystem>::Remove(this); }
void ParticleSystem::OnEnable() { EnabledList<ParticleSystem>::Add(this); }
void ParticleSystem::OnDisable() { EnabledList<ParticleSystem>::Remove(this); }

const std::vector<ParticleSystem*>& ParticleSystem::enabledSystems() {
    return EnabledList<ParticleSystem>::items();
}

void ParticleSystem::Awake() {
    if (playOnAwake) Play();
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

// Ignored while playing, which includes the time after emission ends when the last particles are
// still alive. Particles left over from an earlier Stop are kept.
void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    finished_ = false;
    emitting_ = true;
    time_ = 0;
    rateCarry_ = 0;
    // Bursts at time 0 go off in the next step, so settings made right after AddComponent
    // (which plays on awake) still count, and the effect shows in the frame it started.
    startBursts_ = true;
}

// Without clear, live particles keep moving and ageing, and Simulate calls Finish when the last
// one is gone.
void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    playing_ = false;
    if (clear) particles_.clear();
    if (particles_.empty()) Finish();
}

// A zero spread returns the exact value and uses no random number. The absolute value keeps the
// lower bound below the upper, as the distribution requires.
float ParticleSystem::Draw(float value, float spread) {
    if (spread == 0) return value;
    std::uniform_real_distribution<float> d(value - std::fabs(spread), value + std::fabs(spread));
    return d(rng_);
}

Vector3 ParticleSystem::RandomDirection() {
    std::uniform_real_distribution<float> u01(0, 1);
    float phi = u01(rng_) * 2 * kPi;
    float cosTheta;
    switch (shape) {
        case ParticleShape::Sphere:
            cosTheta = u01(rng_) * 2 - 1;
            break;
        case ParticleShape::Hemisphere:
            cosTheta = u01(rng_);
            break;
        case ParticleShape::Cone:
        default: {
            float minCos = std::cos(std::clamp(shapeAngle, 0.0f, 180.0f) * kDeg2Rad);
            cosTheta = 1 - u01(rng_) * (1 - minCos);
            break;
        }
    }
    float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
    // Opens along +y.
    return {sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
}

// Seeding waits for the first Emit, so a randomSeed set after creation still counts. Zero takes a
// seed from the instance id, which makes systems differ.
void ParticleSystem::EnsureSeeded() {
    if (seeded_) return;
    rng_.seed(randomSeed != 0 ? randomSeed : std::uint32_t(instanceId() * 2654435761u + 1));
    seeded_ = true;
}

void ParticleSystem::Emit(int count) {
    EnsureSeeded();
    const Transform* t = transform();
    Vector3 origin = t->position();
    Quaternion rot = t->rotation();
    std::uniform_real_distribution<float> u01(0, 1);
    // At maxParticles the rest of the count is dropped, not saved for later. A count of zero or
    // less emits nothing.
    for (int i = 0; i < count && int(particles_.size()) < maxParticles; ++i) {
        Particle p;
        Vector3 dir = rot * RandomDirection();
        p.position = origin;
        // The cube root spreads starts evenly through the volume rather than crowding the centre:
        // with radius 2, a draw of 0.125 gives a distance of 1.
        if (shapeRadius > 0) p.position += dir * (shapeRadius * std::cbrt(u01(rng_)));
        p.velocity = dir * Draw(startSpeed, startSpeedSpread);
        // The lower limit keeps age / lifetime from dividing by zero.
        p.lifetime = std::max(1e-3f, Draw(startLifetime, startLifetimeSpread));
        p.size = std::max(0.0f, Draw(startSize, startSizeSpread));
        particles_.push_back(p);
    }
}

void ParticleSystem::Simulate(float dt) {
    // A paused clock changes nothing, and start bursts stay pending.
    if (dt <= 0) return;
    // These go off before the movement below, so they already move in this step; particles emitted
    // later in the step start moving in the next.
    if (startBursts_ && emitting_)
        for (const ParticleBurst& b : bursts)
            if (b.time <= 0) Emit(b.count);
    startBursts_ = false;
    // Age and move what is alive.
    Vector3 g = Vector3{0, -9.81f, 0} * gravityModifier;
    // Drag 2 at a step of 0.1 keeps 0.8 of the velocity. The limit at 0 stops a long step from
    // reversing it.
    float keep = drag > 0 ? std::max(0.0f, 1 - drag * dt) : 1.0f;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity = (p.velocity + g * dt) * keep;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emission frees their places under maxParticles.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float before = time_;
        float after = time_ + dt;
        // A zero duration would never shorten after, and a looping system would stay in the loop
        // below forever.
        float cycle = std::max(1e-3f, duration);
        // Bursts whose time falls inside (before, after], including those of following cycles.
        while (true) {
            // With duration 1, time 0.9 and a step of 0.3, the first pass covers (0.9, 1] and the
            // second, after wrapping, (0, 0.2].
            float end = std::min(after, cycle);
            for (const ParticleBurst& b : bursts)
                if (b.time > before && b.time <= end) Emit(b.count);
            // The fraction is carried over: 10 per second at steps of 0.05 adds 0.5 each, so one
            // particle appears every second step.
            rateCarry_ += rateOverTime * (end - before);
            int n = int(rateCarry_);
            rateCarry_ -= float(n);
            Emit(n);
            if (after < cycle) {
                time_ = after;
                break;
            }
            if (!looping) {
                time_ = cycle;
                emitting_ = false;
                break;
            }
            // Next cycle: bursts at time 0 go off as it begins.
            after -= cycle;
            before = 0;
            for (const ParticleBurst& b : bursts)
                if (b.time <= 0) Emit(b.count);
            // The step ended exactly on the boundary. The bursts at time 0 have just gone off, and
            // the next step starts after 0, so they do not repeat.
            if (after <= 0) {
                time_ = 0;
                break;
            }
        }
    }
    // The effect counts as finished only when emission is over and the last particle has died.
    if (!emitting_ && particles_.empty() && !finished_) {
        playing_ = false;
        Finish();
    }
}

void ParticleSystem::Finish() {
    if (finished_) return;
    finished_ = true;
    switch (stopAction) {
        case ParticleStopAction::Destroy:
            if (Runtime::HasCurrent()) Runtime::Current().Destroy(gameObject());
            break;
        case ParticleStopAction::Disable:
            gameObject()->SetActive(false);
            break;
        case ParticleStopAction::None:
            break;
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    if (!colorOverLifetime) return startColor;
    return Color::Lerp(startColor, endColor, p.age / p.lifetime);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    if (endSizeScale == 1) return p.size;
    // With endSizeScale 0.5, a particle halfway through its life has 0.75 of its starting size.
    return p.size * (1 + (endSizeScale - 1) * std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::Register() {
    TypeRegistry::Register<ParticleBurst>("ParticleBurst")
        .Field("time", &ParticleBurst::time)
        .Field("count", &ParticleBurst::count);
    TypeRegistry::RegisterEnum<ParticleShape>("ParticleShape",
                                              {{"Sphere", ParticleShape::Sphere},
                                               {"Hemisphere", ParticleShape::Hemisphere},
                                               {"Cone", ParticleShape::Cone}});
    TypeRegistry::RegisterEnum<ParticleStopAction>("ParticleStopAction",
                                                   {{"None", ParticleStopAction::None},
                                                    {"Disable", ParticleStopAction::Disable},
                                                    {"Destroy", ParticleStopAction::Destroy}});
    TypeRegistry::Register<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("looping", &ParticleSystem::looping)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startLifetimeSpread", &ParticleSystem::startLifetimeSpread)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSpeedSpread", &ParticleSystem::startSpeedSpread)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startSizeSpread", &ParticleSystem::startSizeSpread)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("endColor", &ParticleSystem::endColor)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("rateOverTime", &ParticleSystem::rateOverTime)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("maxParticles", &ParticleSystem::maxParticles)
        .Field("shape", &ParticleSystem::shape)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("stopAction", &ParticleSystem::stopAction)
        .Field("randomSeed", &ParticleSystem::randomSeed)
        .Field("material", &ParticleSystem::material);
}

}  // namespace engine
