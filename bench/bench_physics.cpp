// The engine's fixed physics step (sync, Bullet step, write-back, contact delivery) against
// bare Bullet stepping the same bodies, in the same run: 300 dynamic boxes, spheres and
// convex hulls falling onto a ground among 200 static colliders and 10 trigger volumes.
// Reported per step while the bodies fall and settle, and once they are all at rest.
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

// MakeLayout deals these out in layers of 100 and cycles through the three shape kinds, so 300
// gives three full layers and 100 bodies of each kind.
constexpr int kDynamic = 300;
constexpr int kStatic = 200;
constexpr int kTriggers = 10;
// Seconds per step, so one simulated second is 50 steps. The bare world's angular damping is
// derived from it too, so both follow a change made here.
constexpr float kStep = 0.02f;
constexpr int kFallingSteps = 150;  // three seconds: falling, landing, settling
constexpr int kSettleSteps = 1500;  // by then (30 s) the bodies sleep

// The same settings the engine gives its objects, so both worlds simulate the same thing.
constexpr float kFriction = 0.7745967f;
constexpr float kHullMargin = 0.01f;
constexpr float kSleepLinear = 0.3f, kSleepAngular = 0.3f;

// The scene, as plain data both sides build from.
struct Item {
    // The order matters: MakeLayout casts i % 3 to this type and picks the sphere's size by
    // testing for 1.
    enum Kind { Box, Sphere, Hull } kind;
    Vector3 position;
    float size;  // box edge, sphere radius, hull radius
};

struct SceneLayout {
    std::vector<Item> dynamic, statics, triggers;
    std::vector<Vector3> hull;  // unit rock, scaled by the hull items' size
};

SceneLayout MakeLayout() {
    SceneLayout s;
    std::uint32_t seed = 12345;
    auto rnd = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1 << 24);
    };
    for (int i = 0; i < 14; ++i) {  // a lumpy rock: points near a unit sphere
        Vector3 p(rnd() * 2 - 1, rnd() * 2 - 1, rnd() * 2 - 1);
        s.hull.push_back(p.normalized() * (0.8f + 0.2f * rnd()));
    }
    Bounds box(s.hull[0], Vector3::zero());  // centred, like a modelled rock
    for (Vector3 p : s.hull) box.Encapsulate(p);
    for (Vector3& p : s.hull) p -= box.center;
    for (int i = 0; i < kDynamic; ++i) {
        int layer = i / 100, cell = i % 100;
        Vector3 p(float(cell % 10) * 2.5f - 11.25f, 3.0f + 3.0f * float(layer),
                  float(cell / 10) * 2.5f - 11.25f);
        s.dynamic.push_back({Item::Kind(i % 3), p + Vector3(rnd() * 0.2f, 0, rnd() * 0.2f),
                             i % 3 == 1 ? 0.4f : 0.8f});
    }
    for (int i = 0; i < kStatic; ++i) {  // posts and boulders among and around the drop zone
        Vector3 p(float(i % 20) * 3.0f - 28.5f, 0.5f, float(i / 20) * 3.0f - 13.5f);
        s.statics.push_back({i % 2 ? Item::Sphere : Item::Box, p, i % 2 ? 0.5f : 1.0f});
    }
    for (int i = 0; i < kTriggers; ++i)
        s.triggers.push_back(
            {Item::Box, {float(i % 5) * 6.0f - 12, 1, float(i / 5) * 12.0f - 6}, 4});
    return s;
}

// Counts what a game component would react to.
class ContactCounter : public Component {
public:
    // The handlers do no more than an increment, so the step time reflects the delivery of
    // contacts and not the work of the receivers.
    int collisions = 0, stays = 0;
    void OnCollisionEnter(const Collision&) override { ++collisions; }
    void OnTriggerStay(Collider&) override { ++stays; }
};

class EngineScene {
public:
    explicit EngineScene(const SceneLayout& s) {
        Log::SetEcho(false);
        world_ = &runtime_.AddSubsystem<PhysicsWorld>(std::string("/nonexistent/physics.json"));
        GameObject* ground = GameObject::Create("Ground");
        ground->transform()->setPosition({0, -0.5f, 0});
        // One unit thick and centred at -0.5, which puts the surface at y = 0, as in the bare
        // scene.
        ground->AddComponent<BoxCollider>()->setSize({200, 1, 200});
        // Statics, triggers and dynamic bodies are added in the same order as in BareScene, so
        // both worlds receive their objects in the same sequence.
        for (const Item& it : s.statics) Make(it, s, false, false);
        for (const Item& it : s.triggers) Make(it, s, false, true);
        for (const Item& it : s.dynamic) Make(it, s, true, false);
        // Done during construction, so this first sync stays outside the time taken by TimeSteps.
        world_->SyncTransforms();
    }
    void Step() { world_->FixedStep(kStep); }
    int Asleep() const {
        int n = 0;
        for (Rigidbody* rb : bodies_) n += rb->IsSleeping();
        return n;
    }

private:
    void Make(const Item& it, const SceneLayout& s, bool dynamic, bool trigger) {
        GameObject* go = GameObject::Create(dynamic ? "Body" : "Static");
        go->transform()->setPosition(it.position);
        Collider* c = nullptr;
        switch (it.kind) {
            case Item::Box: {
                auto* b = go->AddComponent<BoxCollider>();
                // Triggers are flat slabs: a size of 4 gives 4 x 2 x 4. Other boxes are cubes with
                // size as their edge.
                b->setSize(trigger ? Vector3(it.size, 2, it.size) : Vector3::one() * it.size);
                c = b;
                break;
            }
            case Item::Sphere: {
                auto* sp = go->AddComponent<SphereCollider>();
                sp->setRadius(it.size);
                c = sp;
                break;
            }
            case Item::Hull: {
                auto* m = go->AddComponent<MeshCollider>();
                m->setConvex(true);
                std::vector<Vector3> v;
                // Halving the size brings the rock near the others: 0.8 scales the unit points by
                // 0.4, the radius used for the dynamic spheres. BareScene applies the same factor.
                for (Vector3 p : s.hull) v.push_back(p * (it.size * 0.5f));
                m->SetMesh(v, {});
                c = m;
                break;
            }
        }
        c->setIsTrigger(trigger);
        go->AddComponent<ContactCounter>();
        // A collider without a Rigidbody stays static. The pointers are borrowed, kept just to
        // count sleepers.
        if (dynamic) bodies_.push_back(go->AddComponent<Rigidbody>());
    }

    Runtime runtime_;
    PhysicsWorld* world_ = nullptr;
    std::vector<Rigidbody*> bodies_;
};

class BareScene {
public:
    explicit BareScene(const SceneLayout& s) {
        config_.setConvexConvexMultipointIterations();
        dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_,
                                                           &solver_, &config_);
        world_->setGravity(btVector3(0, -9.81f, 0));
        world_->setForceUpdateAllAabbs(false);
        AddStatic(std::make_unique<btBoxShape>(btVector3(100, 0.5f, 100)), {0, -0.5f, 0}, false);
        for (const Item& it : s.statics) AddStatic(MakeShape(it, s, false), it.position, false);
        for (const Item& it : s.triggers) AddStatic(MakeShape(it, s, true), it.position, true);
        for (const Item& it : s.dynamic) {
            btCollisionShape* shape = Keep(MakeShape(it, s, false));
            btVector3 inertia(0, 0, 0);
            shape->calculateLocalInertia(1, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, shape, inertia);
            info.m_startWorldTransform.setOrigin(
                btVector3(it.position.x, it.position.y, it.position.z));
            auto body = std::make_unique<btRigidBody>(info);
            body->setFriction(kFriction);
            body->setDamping(
                0, 1 - std::pow(1 / (1 + 0.05f * kStep), 1 / kStep));  // angular drag 0.05
            body->setSleepingThresholds(kSleepLinear, kSleepAngular);
            world_->addRigidBody(body.get());
            bodies_.push_back(std::move(body));
        }
    }
    ~BareScene() {
        for (auto& b : bodies_) world_->removeRigidBody(b.get());
        for (auto& o : statics_) world_->removeCollisionObject(o.get());
    }
    void Step() { world_->stepSimulation(kStep, 0); }
    int Asleep() const {
        int n = 0;
        for (const auto& b : bodies_) n += !b->isActive();
        return n;
    }

private:
    std::unique_ptr<btCollisionShape> MakeShape(const Item& it, const SceneLayout& s,
                                                bool trigger) {
        switch (it.kind) {
            case Item::Box:
                return std::make_unique<btBoxShape>(trigger ? btVector3(it.size / 2, 1, it.size / 2)
                                                            : btVector3(1, 1, 1) * (it.size / 2));
            case Item::Sphere:
                return std::make_unique<btSphereShape>(it.size);
            case Item::Hull: {
                auto hull = std::make_unique<btConvexHullShape>();
                for (Vector3 p : s.hull)
                    hull->addPoint(btVector3(p.x, p.y, p.z) * (it.size * 0.5f), false);
                hull->recalcLocalAabb();
                hull->optimizeConvexHull();
                hull->setMargin(kHullMargin);
                hull->recalcLocalAabb();
                return hull;
            }
        }
        return nullptr;
    }
    btCollisionShape* Keep(std::unique_ptr<btCollisionShape> s) {
        shapes_.push_back(std::move(s));
        return shapes_.back().get();
    }
    void AddStatic(std::unique_ptr<btCollisionShape> shape, Vector3 p, bool trigger) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(Keep(std::move(shape)));
        o->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        o->setFriction(kFriction);
        if (trigger)
            o->setCollisionFlags(o->getCollisionFlags() |
                                 btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o->forceActivationState(ISLAND_SLEEPING);
        world_->addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                                   btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        statics_.push_back(std::move(o));
    }

    // Dispatcher, broadphase and solver are declared before the world that points to them, so they
    // outlive it.
    btDefaultCollisionConfiguration config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

template <typename Scene>
double TimeSteps(Scene& scene, int steps) {
    auto t0 = Clock::now();
    for (int i = 0; i < steps; ++i) scene.Step();
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Report(benchmark::State& state, double engine, double bare, int steps, int engineAsleep,
            int bareAsleep) {
    double n = double(state.iterations()) * steps;
    state.counters["engine_us"] = engine / n * 1e6;
    state.counters["bare_us"] = bare / n * 1e6;
    state.counters["ratio"] = engine / bare;
    state.counters["asleep_engine"] = engineAsleep;
    state.counters["asleep_bare"] = bareAsleep;
}

// Both worlds from the drop until the bodies have landed and come to rest.
void BM_PhysicsStepFalling(benchmark::State& state) {
    SceneLayout layout = MakeLayout();
    double engine = 0, bare = 0;
    int ea = 0, ba = 0;
    for (auto _ : state) {
        {
            // The inner scope destroys the engine's world before the bare one is built, so the two
            // do not hold memory at the same time.
            EngineScene e(layout);
            double t = TimeSteps(e, kFallingSteps);
            engine += t;
            ea = e.Asleep();
            // Only the engine's steps count as the benchmark's time; building the scenes and
            // running the bare world show up in neither that time nor the engine total.
            state.SetIterationTime(t);
        }
        BareScene b(layout);
        bare += TimeSteps(b, kFallingSteps);
        ba = b.Asleep();
    }
    Report(state, engine, bare, kFallingSteps, ea, ba);
}
BENCHMARK(BM_PhysicsStepFalling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Everything asleep: the steady cost of a settled island.
void BM_PhysicsStepSettled(benchmark::State& state) {
    SceneLayout layout = MakeLayout();
    EngineScene e(layout);
    TimeSteps(e, kSettleSteps);
    std::unique_ptr<BareScene> b;
    double engine = 0, bare = 0;
    constexpr int kBatch = 20;
    for (auto _ : state) {
        double t = TimeSteps(e, kBatch);
        engine += t;
        state.SetIterationTime(t);
        if (!b) {  // built here so the engine's settling did not share the cache with it
            b = std::make_unique<BareScene>(layout);
            TimeSteps(*b, kSettleSteps);
        }
        bare += TimeSteps(*b, kBatch);
    }
    // The bare world is created inside the loop, so the count falls back to zero if no iteration
    // ran.
    Report(state, engine, bare, kBatch, e.Asleep(), b ? b->Asleep() : 0);
}
BENCHMARK(BM_PhysicsStepSettled)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
