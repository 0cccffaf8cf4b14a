// Cutting benchmarks on level 1 as shipped, headless:
// - the frame in which one blow breaks a tree (pieces get hull shapes and bodies), against the
//   frames just before it; then a second tree of the same kind, which shows whether hull data
//   is built again or shared with the first tree's pieces (still alive, shrinking);
// - frames while about 200 released pieces fall, against the same scene's frames before; beside
//   them a bare-Bullet floor that replays the same fall: the pieces' hulls, poses and velocities
//   at the break, the island's ground, the same fixed steps, and each frame every piece's scale
//   as the game shrank it, set in place (with the contact points forgotten, as they must be).
//   pieces_us (the fall's frames less the frames before) over floor_us is the ratio;
// - a tree that grows back, placed on the island: the frame whose blow cuts its top stage (its
//   wood dropped as in play) and the frames while the next stage sinks in, then the frame of a
//   growth step and the frames while the grown stage rises, each against the frames before.
// Every iteration boots a fresh game, so the first break always starts without hull data.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/mesh/Mesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "game/Boot.h"
#include "game/base/Item.h"
#include "game/world/DestructibleObj.h"
#include "game/world/GrowingTree.h"
#include "game/world/TreeBehavior.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kDt = 1.0f / 60.0f;
constexpr int kBaselineFrames = 20;

double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / double(v.size());
}

// Level 1 booted in a fresh data directory, loaded and settled (items and props at rest).
class Level1 {
public:
    explicit Level1(const char* tag) : dir_(std::filesystem::temp_directory_path() / tag) {
        engine::Log::SetEcho(false);
        std::filesystem::remove_all(dir_);
        BootSettings s;
        s.dataDir = dir_.string();
        s.firstScene = "Main";
        s.seed = 1;
        boot_ = std::make_unique<Boot>(s);
        boot_->LoadFirstScene();
        Frames(120);
    }
    ~Level1() {
        boot_.reset();
        std::filesystem::remove_all(dir_);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) boot_->runtime().RunFrame(kDt);
    }
    double TimedFrame() {
        const auto t0 = Clock::now();
        boot_->runtime().RunFrame(kDt);
        return Micros(Clock::now() - t0);
    }
    std::vector<double> TimedFrames(int n) {
        std::vector<double> out;
        for (int i = 0; i < n; ++i) out.push_back(TimedFrame());
        return out;
    }

private:
    std::filesystem::path dir_;
    std::unique_ptr<Boot> boot_;
};

std::string Kind(const engine::GameObject& go) {
    std::string n = go.name();
    if (auto p = n.find('('); p != std::string::npos) n.resize(p);
    return n;
}

bool Intact(const DestructibleObj& d) {
    return d.maxPartCount > 0 && int(d.allParts.size()) == d.maxPartCount;
}

// Two intact trees of the same kind, the kind with the most pieces first.
bool PickTwoTrees(TreeBehavior*& a, TreeBehavior*& b) {
    std::vector<TreeBehavior*> trees;
    for (auto* t : engine::FindObjectsOfType<TreeBehavior>())
        if (Intact(*t)) trees.push_back(t);
    std::stable_sort(trees.begin(), trees.end(),
                     [](auto* x, auto* y) { return x->maxPartCount > y->maxPartCount; });
    for (size_t i = 0; i < trees.size(); ++i)
        for (size_t j = i + 1; j < trees.size(); ++j)
            if (Kind(*trees[i]->gameObject()) == Kind(*trees[j]->gameObject())) {
                a = trees[i], b = trees[j];
                return true;
            }
    return false;
}

// One blow takes all the hit points (and so releases every piece); range(0) says whether the
// blow also drops the tree's items as it does in play, or only releases pieces.
void BM_TreeShatterFrame(benchmark::State& state) {
    const bool drops = state.range(0) != 0;
    double extra1 = 0, extra2 = 0, hit1 = 0, hit2 = 0, base1 = 0, base2 = 0, call1 = 0, call2 = 0;
    double pieces = 0, hullData1 = 0, hullData2 = 0;
    std::string kind;
    for (auto _ : state) {
        Level1 level("island-bench-cutting-tree");
        TreeBehavior *a = nullptr, *b = nullptr;
        if (!PickTwoTrees(a, b)) {
            state.SkipWithError("level 1 has no two trees of one kind");
            return;
        }
        kind = Kind(*a->gameObject());
        pieces = a->maxPartCount;
        if (!drops) a->dropItem = {}, b->dropItem = {};

        // The hit and its frame, against the median of the frames before it.
        struct Blow {
            double base, frame, call, hulls, seconds;
        };
        auto shatter = [&](TreeBehavior* tree) {
            const double before = Median(level.TimedFrames(kBaselineFrames));
            const int hulls = engine::MeshCollider::sharedShapeDataCount();
            auto t0 = Clock::now();
            tree->TakeDamage(float(tree->currentHP) + 1);
            auto t1 = Clock::now();
            level.Frames(1);
            auto t2 = Clock::now();
            return Blow{before, Micros(t2 - t0), Micros(t1 - t0),
                        double(engine::MeshCollider::sharedShapeDataCount() - hulls),
                        std::chrono::duration<double>(t2 - t0).count()};
        };
        const Blow first = shatter(a);
        const Blow second = shatter(b);  // the first tree's pieces still fall and shrink meanwhile
        base1 += first.base, base2 += second.base;
        hit1 += first.frame, hit2 += second.frame;
        call1 += first.call, call2 += second.call;
        extra1 += first.frame - first.base, extra2 += second.frame - second.base;
        hullData1 += first.hulls, hullData2 += second.hulls;
        state.SetIterationTime(first.seconds);
    }
    const auto avg = [&](double v) {
        return benchmark::Counter(v, benchmark::Counter::kAvgIterations);
    };
    state.SetLabel(kind + (drops ? ", items dropped" : ", pieces only"));
    state.counters["pieces"] = pieces;
    state.counters["baseline_frame_us"] = avg(base1);
    state.counters["shatter_frame_us"] = avg(hit1);
    state.counters["shatter_frame_extra_us"] = avg(extra1);
    state.counters["shatter_take_damage_us"] = avg(call1);
    state.counters["shatter_new_hull_meshes"] = avg(hullData1);
    state.counters["second_baseline_frame_us"] = avg(base2);
    state.counters["second_shatter_frame_us"] = avg(hit2);
    state.counters["second_shatter_extra_us"] = avg(extra2);
    state.counters["second_take_damage_us"] = avg(call2);
    state.counters["second_new_hull_meshes"] = avg(hullData2);
}
BENCHMARK(BM_TreeShatterFrame)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(8);

// Ground height under (x, z) on the island, or false over water.
bool GroundAt(float x, float z, float& y) {
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast({x, 30, z}, Vector3::down(), hit, 60, 1024))
        return false;  // the ground layer only
    y = hit.point.y;
    return true;
}

// Level 1's trees and ores, topped up with more shipped trees on a grid where the island has
// ground, until at least target pieces can be released.
std::vector<DestructibleObj*> EnoughToBreak(Level1& level, int target) {
    std::vector<DestructibleObj*> all;
    int pieces = 0;
    for (auto* d : engine::FindObjectsOfType<DestructibleObj>())
        if (Intact(*d)) all.push_back(d), pieces += d->maxPartCount;
    const char* kinds[] = {"Trees/Pine", "Trees/Oak"};
    int k = 0;
    for (int gx = -12; gx <= 12 && pieces < target; gx += 3)
        for (int gz = -12; gz <= 12 && pieces < target; gz += 3) {
            float y = 0;
            if (!GroundAt(float(gx) + 0.5f, float(gz) + 0.5f, y)) continue;
            const auto* prefab = engine::Assets::Load<engine::GameObject>(kinds[k++ % 2]);
            if (!prefab) continue;
            auto* go = engine::Instantiate(*prefab, Vector3{float(gx) + 0.5f, y, float(gz) + 0.5f},
                                           engine::Quaternion::identity());
            if (auto* d = go ? go->GetComponent<DestructibleObj>() : nullptr) {
                all.push_back(d);
                level.Frames(1);  // its start finds the pieces
                pieces += d->maxPartCount;
            }
        }
    return all;
}

// ---- the bare-Bullet floor -------------------------------------------------------------

btVector3 Bt(Vector3 v) { return {v.x, v.y, v.z}; }

// What the fall is made of, read off the game at the break and during the fall.
struct FallRecord {
    struct Piece {
        const engine::Rigidbody* body;
        std::vector<Vector3> points;  // the drawn mesh's vertices (the hull is built from them)
        Vector3 position, velocity, angularVelocity;
        engine::Quaternion rotation;
        float mass, drag, angularDrag;
        std::vector<Vector3> scales;  // after each frame of the fall; ends when the piece is gone
    };
    std::vector<Piece> pieces;
    std::vector<btVector3> groundTriangles;  // world space, three corners each
    struct Box {
        btTransform pose;
        btVector3 halfExtents;
        bool trigger;
    };
    std::vector<Box> boxes;  // what else the pieces can touch: zones, water, the ship's cradle
};

void RecordBreak(FallRecord& r) {
    for (auto* rb : engine::FindObjectsOfType<engine::Rigidbody>()) {
        if (rb->gameObject()->layer() != 8 || rb->isKinematic()) continue;  // released pieces only
        auto* mc = rb->gameObject()->GetComponent<engine::MeshCollider>();
        const engine::Mesh* mesh = mc ? mc->sourceMesh() : nullptr;
        if (!mesh || !mc->convex()) continue;
        const engine::Transform* t = rb->transform();
        r.pieces.push_back({rb,
                            mesh->vertices(),
                            t->position(),
                            rb->velocity(),
                            rb->angularVelocity(),
                            t->rotation(),
                            rb->mass(),
                            rb->drag(),
                            rb->angularDrag(),
                            {}});
    }
    // Pieces meet the default, water and ground layers only (content/settings/physics.json).
    auto touchable = [](const engine::Collider* c) {
        const int layer = c->gameObject()->layer();
        const engine::Rigidbody* rb = c->attachedRigidbody();
        return (layer == 0 || layer == 4 || layer == 10) && (!rb || rb->isKinematic());
    };
    for (auto* bc : engine::FindObjectsOfType<engine::BoxCollider>()) {
        if (!touchable(bc)) continue;
        const engine::Transform* t = bc->transform();
        const engine::Quaternion q = t->rotation();
        const Vector3 h = Vector3::Scale(bc->size(), t->lossyScale()) * 0.5f;
        r.boxes.push_back(
            {btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(t->TransformPoint(bc->center()))),
             btVector3(std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)), bc->isTrigger()});
    }
    for (auto* mc : engine::FindObjectsOfType<engine::MeshCollider>()) {
        if (!touchable(mc) || mc->convex()) continue;
        const engine::Mesh* mesh = mc->sourceMesh();  // null when the collider has its own
        const std::vector<Vector3>& v = mesh ? mesh->vertices() : mc->vertices();
        const std::vector<int> ts = mesh ? mesh->triangles() : mc->triangles();
        const auto& m = mc->transform()->localToWorldMatrix();
        for (int i : ts) r.groundTriangles.push_back(Bt(m.MultiplyPoint3x4(v[size_t(i)])));
    }
}

void RecordScales(FallRecord& r) {
    std::vector<engine::Rigidbody*> alive = engine::FindObjectsOfType<engine::Rigidbody>();
    std::sort(alive.begin(), alive.end());
    for (auto& p : r.pieces) {
        const bool gone = !p.scales.empty() && p.scales.back().x < 0;
        if (gone) continue;
        const bool there =
            std::binary_search(alive.begin(), alive.end(), const_cast<engine::Rigidbody*>(p.body));
        p.scales.push_back(there ? p.body->transform()->lossyScale() : Vector3(-1, -1, -1));
    }
}

float DragToDamping(float drag, float dt) {
    const float perStep = 1.0f / (1.0f + drag * dt);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// The fall in a bare Bullet world with the engine's settings (several contact points per hull
// pair, friction, hull margin, sleeping, drag, no AABB updates for what sleeps): the pieces
// against the static ground, boxes and water they can touch, as the layers say.
class BareFall {
public:
    explicit BareFall(const FallRecord& r) : record_(r) {
        config_.setConvexConvexMultipointIterations();  // as the engine: pieces land flat
        dispatcher_ = std::make_unique<btCollisionDispatcher>(&config_);
        world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), &broadphase_,
                                                           &solver_, &config_);
        world_->setGravity(btVector3(0, -9.81f, 0));
        world_->setForceUpdateAllAabbs(false);
        if (!r.groundTriangles.empty()) {
            mesh_ = std::make_unique<btTriangleMesh>(true, false);
            for (size_t i = 0; i + 2 < r.groundTriangles.size(); i += 3)
                mesh_->addTriangle(r.groundTriangles[i], r.groundTriangles[i + 1],
                                   r.groundTriangles[i + 2]);
            groundShape_ = std::make_unique<btBvhTriangleMeshShape>(mesh_.get(), true);
            ground_.setCollisionShape(groundShape_.get());
            ground_.setFriction(kFriction);
            ground_.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world_->addCollisionObject(&ground_, kGround, kPieces);
        }
        for (const auto& box : r.boxes) {
            auto o = std::make_unique<btCollisionObject>();
            shapes_.push_back(std::make_unique<btBoxShape>(box.halfExtents));
            o->setCollisionShape(shapes_.back().get());
            o->setWorldTransform(box.pose);
            o->setFriction(kFriction);
            o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                 (box.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
            world_->addCollisionObject(o.get(), kGround, kPieces);
            statics_.push_back(std::move(o));
        }
        for (const auto& p : r.pieces) {
            Body b;
            btConvexHullShape all;
            for (Vector3 v : p.points) all.addPoint(Bt(v), false);
            all.recalcLocalAabb();
            all.optimizeConvexHull();
            b.shape = std::make_unique<btConvexHullShape>(
                &all.getUnscaledPoints()[0][0], all.getNumPoints(), int(sizeof(btVector3)));
            b.shape->setMargin(kHullMargin);
            b.scale = p.scales.empty() ? Vector3::one() : p.scales.front();
            b.shape->setLocalScaling(Bt(b.scale));
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(p.mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(p.mass, nullptr, b.shape.get(), inertia);
            info.m_startWorldTransform =
                btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w),
                            Bt(p.position));
            b.body = std::make_unique<btRigidBody>(info);
            b.body->setFriction(kFriction);
            b.body->setDamping(DragToDamping(p.drag, kStep), DragToDamping(p.angularDrag, kStep));
            b.body->setSleepingThresholds(kSleepLinear, kSleepAngular);
            b.body->setLinearVelocity(Bt(p.velocity));
            b.body->setAngularVelocity(Bt(p.angularVelocity));
            world_->addRigidBody(b.body.get(), kPieces, kGround);
            bodies_.push_back(std::move(b));
        }
    }
    ~BareFall() {
        for (auto& b : bodies_)
            if (b.inWorld) world_->removeRigidBody(b.body.get());
        if (groundShape_) world_->removeCollisionObject(&ground_);
        for (auto& o : statics_) world_->removeCollisionObject(o.get());
    }

    // Frame f of the fall: the scales the game had after frame f - 1, then the fixed steps.
    void Frame(size_t f) {
        std::vector<const btCollisionObject*> resized;
        for (size_t i = 0; i < bodies_.size(); ++i) {
            Body& b = bodies_[i];
            const auto& scales = record_.pieces[i].scales;
            if (!b.inWorld || f >= scales.size()) continue;
            const Vector3 s = scales[f];
            if (s.x < 0) {  // destroyed by its shrink
                world_->removeRigidBody(b.body.get());
                b.inWorld = false;
                continue;
            }
            if (s == b.scale) continue;
            b.scale = s;
            b.shape->setLocalScaling(Bt(s));
            btVector3 inertia(0, 0, 0);
            b.shape->calculateLocalInertia(record_.pieces[i].mass, inertia);
            b.body->setMassProps(record_.pieces[i].mass, inertia);
            b.body->updateInertiaTensor();
            b.body->activate(true);
            world_->updateSingleAabb(b.body.get());
            resized.push_back(b.body.get());
        }
        ForgetContactPoints(resized);
        accumulator_ += kDt;
        while (accumulator_ + 1e-6 >= kStep) {
            accumulator_ -= kStep;
            world_->stepSimulation(kStep, 0);
        }
    }

private:
    static constexpr float kStep = 0.02f, kFriction = 0.7745967f, kHullMargin = 0.01f;
    static constexpr float kSleepLinear = 0.3f, kSleepAngular = 0.3f;
    static constexpr int kPieces = 1, kGround = 2;
    struct Body {
        std::unique_ptr<btConvexHullShape> shape;
        std::unique_ptr<btRigidBody> body;
        Vector3 scale;
        bool inWorld = true;
    };
    void ForgetContactPoints(std::vector<const btCollisionObject*>& objects) {
        if (objects.empty()) return;
        std::sort(objects.begin(), objects.end());
        btBroadphasePairArray& pairs = world_->getPairCache()->getOverlappingPairArray();
        btManifoldArray manifolds;
        for (int i = 0; i < pairs.size(); ++i) {
            btBroadphasePair& pair = pairs[i];
            auto listed = [&](const btBroadphaseProxy* p) {
                return std::binary_search(objects.begin(), objects.end(),
                                          static_cast<const btCollisionObject*>(p->m_clientObject));
            };
            if (!pair.m_algorithm || !(listed(pair.m_pProxy0) || listed(pair.m_pProxy1))) continue;
            manifolds.resize(0);
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int m = 0; m < manifolds.size(); ++m) manifolds[m]->clearManifold();
        }
    }

    const FallRecord& record_;
    btDefaultCollisionConfiguration config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::unique_ptr<btTriangleMesh> mesh_;
    std::unique_ptr<btBvhTriangleMeshShape> groundShape_;
    btCollisionObject ground_;
    std::vector<std::unique_ptr<btCollisionShape>> shapes_;
    std::vector<std::unique_ptr<btCollisionObject>> statics_;
    std::vector<Body> bodies_;
    double accumulator_ = 0;
};

// About 200 pieces released in one frame (items not dropped: the bodies are the pieces), then
// the frames while they fall and shrink away, against the frames before.
void BM_FallingPieces(benchmark::State& state) {
    const int target = int(state.range(0));
    constexpr int kFallFrames = 120;
    double released = 0, addedObjects = 0, before = 0, shatter = 0, mean = 0, worst = 0, bodies = 0;
    double floorMean = 0, floorPieces = 0, floorGround = 0, floorBoxes = 0;
    for (auto _ : state) {
        Level1 level("island-bench-cutting-fall");
        const size_t shipped = engine::FindObjectsOfType<DestructibleObj>().size();
        std::vector<DestructibleObj*> targets = EnoughToBreak(level, target);
        addedObjects += double(targets.size() - std::min(targets.size(), shipped));
        level.Frames(60);  // the added trees settle in
        const std::vector<double> baseline = level.TimedFrames(60);

        const auto t0 = Clock::now();
        int n = 0;
        for (DestructibleObj* d : targets) {
            if (n >= target) break;
            d->dropItem = {};
            n += int(d->allParts.size());
            d->TakeDamage(d->currentHP + 1);
        }
        level.Frames(1);
        shatter += Micros(Clock::now() - t0);
        released += n;
        bodies += double(engine::FindObjectsOfType<engine::Rigidbody>().size());
        FallRecord record;
        RecordBreak(record);
        RecordScales(record);

        // Pieces shrink away in a little over two seconds: the frames until then.
        std::vector<double> fall;
        for (int i = 0; i < kFallFrames; ++i) {
            fall.push_back(level.TimedFrame());
            RecordScales(record);  // untimed
        }
        BareFall bare(record);
        std::vector<double> floor;
        for (size_t f = 0; f < size_t(kFallFrames); ++f) {
            const auto b0 = Clock::now();
            bare.Frame(f);
            floor.push_back(Micros(Clock::now() - b0));
        }
        before += Mean(baseline);
        mean += Mean(fall);
        worst += *std::max_element(fall.begin(), fall.end());
        floorMean += Mean(floor);
        floorPieces += double(record.pieces.size());
        floorGround += double(record.groundTriangles.size() / 3);
        floorBoxes += double(record.boxes.size());
        state.SetIterationTime(Mean(fall) / 1e6);
    }
    const auto avg = [&](double v) {
        return benchmark::Counter(v, benchmark::Counter::kAvgIterations);
    };
    state.counters["pieces"] = avg(released);
    state.counters["added_trees"] = avg(addedObjects);
    state.counters["bodies_after_shatter"] = avg(bodies);
    state.counters["before_frame_mean_us"] = avg(before);
    state.counters["shatter_all_frame_us"] = avg(shatter);
    state.counters["fall_frame_mean_us"] = avg(mean);
    state.counters["fall_frame_worst_us"] = avg(worst);
    state.counters["pieces_us"] = avg(mean - before);
    state.counters["floor_us"] = avg(floorMean);
    state.counters["floor_pieces"] = avg(floorPieces);
    state.counters["floor_ground_triangles"] = avg(floorGround);
    state.counters["floor_boxes"] = avg(floorBoxes);
    state.counters["ratio"] = floorMean > 0 ? (mean - before) / floorMean : 0;
}
BENCHMARK(BM_FallingPieces)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3);

// A tree that grows back (range(0): 0 the fir, 1 the birch, started fully grown), standing
// on open ground of level 1: a stage change and a growth step, each the frame it happens in and
// the 0.4 s that the stage then moves, against the median frame before. Counters are medians
// over the iterations: one boot's frame that the shared machine stalls should not stand for all.
void BM_GrowingTreeStages(benchmark::State& state) {
    const char* kind = state.range(0) == 0 ? "Trees/Fir" : "Trees/Birch";
    std::vector<double> base, cutCall, cutExtra, sinkMedian, sinkHigh, growExtra, riseMedian,
        riseHigh;
    for (auto _ : state) {
        Level1 level("island-bench-cutting-growing");
        float y = 0;
        const auto* prefab = engine::Assets::Load<engine::GameObject>(kind);
        if (!prefab || !GroundAt(-4.5f, 6.5f, y)) {
            state.SkipWithError("no growing tree template or no ground for it");
            return;
        }
        auto* go =
            engine::Instantiate(*prefab, Vector3{-4.5f, y, 6.5f}, engine::Quaternion::identity());
        GrowingTree* tree = go ? go->GetComponent<GrowingTree>() : nullptr;
        if (!tree || tree->treePartThresholds.empty()) {
            state.SkipWithError("the template is no growing tree");
            return;
        }
        tree->isSprout = false;
        level.Frames(60);
        // The frames while the stage moves (0.4 s and one more): median and 90th percentile,
        // less the frame before. The high one holds what lands meanwhile (the cut's wood, the
        // branches turning into logs) but not a lone stall of the shared machine.
        auto moving = [&](double before, std::vector<double>& median, std::vector<double>& high) {
            std::vector<double> frames = level.TimedFrames(25);
            median.push_back(Median(frames) - before);
            std::sort(frames.begin(), frames.end());
            high.push_back(frames[frames.size() * 9 / 10] - before);
        };

        // The blow that cuts the top stage.
        const double before = Median(level.TimedFrames(kBaselineFrames));
        const float damage = tree->currentHp - float(tree->treePartThresholds[0].hpThershold) + 1;
        const auto t0 = Clock::now();
        tree->TakeDamage(damage);
        const auto t1 = Clock::now();
        level.Frames(1);
        const auto t2 = Clock::now();
        base.push_back(before);
        cutCall.push_back(Micros(t1 - t0));
        cutExtra.push_back(Micros(t2 - t0) - before);
        moving(before, sinkMedian, sinkHigh);
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());

        // A growth step back to the top stage.
        level.Frames(60);
        const double beforeGrowth = Median(level.TimedFrames(kBaselineFrames));
        engine::Transform* cutTo = tree->currentTreePart.get();
        tree->GrowthTime = 1e-4f;
        double growFrame = 0;
        for (int i = 0; i < 4 && tree->currentTreePart.get() == cutTo; ++i)
            growFrame = level.TimedFrame();
        growExtra.push_back(growFrame - beforeGrowth);
        moving(beforeGrowth, riseMedian, riseHigh);
    }
    state.SetLabel(std::string(kind) + ", goal: the extra of each at most 500 us");
    state.counters["baseline_frame_us"] = Median(base);
    state.counters["stage_cut_take_damage_us"] = Median(cutCall);
    state.counters["stage_cut_frame_extra_us"] = Median(cutExtra);
    state.counters["sinking_frame_median_extra_us"] = Median(sinkMedian);
    state.counters["sinking_frame_p90_extra_us"] = Median(sinkHigh);
    state.counters["growth_frame_extra_us"] = Median(growExtra);
    state.counters["rising_frame_median_extra_us"] = Median(riseMedian);
    state.counters["rising_frame_p90_extra_us"] = Median(riseHigh);
}
BENCHMARK(BM_GrowingTreeStages)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
