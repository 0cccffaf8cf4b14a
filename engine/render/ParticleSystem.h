// A particle effect: bursts and a steady rate of particles with a lifetime, start speed,
// size and colour (fading from startColor to endColor), pulled by gravity. Simulated in
// Update with scaled time (headless too); drawn by the renderer as camera-facing discs.
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace engine {

class Material;

enum class ParticleShape {
    Sphere = 0,
    Hemisphere = 1,
    Cone = 2
};  // directions; hemisphere and cone open along +y
enum class ParticleStopAction { None = 0, Disable = 1, Destroy = 2 };

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 30;
};

struct Particle {
    Vector3 position;  // world space
    Vector3 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 1;
};

class ParticleSystem : public Component {
public:
    ~ParticleSystem() override;
    static void Register();  // its fields, for content
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;  // Simulate(Time::deltaTime())

    // Settings.
    float duration = 5;  // one cycle, seconds
    bool looping = true;
    bool playOnAwake = true;
    float startLifetime = 5, startLifetimeSpread = 0;  // each drawn in [v - spread, v + spread]
    float startSpeed = 5, startSpeedSpread = 0;
    float startSize = 1, startSizeSpread = 0;
    float endSizeScale = 1;  // size at the end of life over the start size
    Color startColor = Color::white();
    bool colorOverLifetime = false;  // fade to endColor over each particle's life
    Color endColor{1, 1, 1, 0};
    float gravityModifier = 0;  // times (0, -9.81, 0)
    float drag = 0;             // velocity lost per second, as a fraction
    float rateOverTime = 10;    // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    int maxParticles = 1000;
    ParticleShape shape = ParticleShape::Cone;
    float shapeAngle = 25;  // cone half-angle, degrees
    float shapeRadius = 0;  // particles start anywhere within this distance of the emitter
    ParticleStopAction stopAction = ParticleStopAction::None;
    std::uint32_t randomSeed = 0;        // 0: a seed of its own; read at the first emission
    std::shared_ptr<Material> material;  // null: unlit, alpha-blended

    // Control.
    void Play();                    // from the start of a cycle, unless already playing
    void Stop(bool clear = false);  // no more emission; live particles fade out unless cleared
    void Clear() { particles_.clear(); }
    void Emit(int count);
    void Simulate(float dt);  // advance by dt seconds of game time

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool IsAlive() const { return emitting_ || !particles_.empty(); }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }  // seconds into the current cycle
    const std::vector<Particle>& particles() const { return particles_; }

    // Colour and size of a particle now.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    static const std::vector<ParticleSystem*>& enabledSystems();

private:
    void EnsureSeeded();
    float Draw(float value, float spread);
    Vector3 RandomDirection();
    void Finish();

    std::vector<Particle> particles_;
    std::mt19937 rng_;
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    bool finished_ = true;      // the stop action ran since the last Play
    bool startBursts_ = false;  // the cycle's time-0 bursts are still to go off
    float time_ = 0;
    float rateCarry_ = 0;  // fractional particles owed by the rate
};

}  // namespace engine
