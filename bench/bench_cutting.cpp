// Cutting benchmarks on level 1 as shipped, headless:
// - the frame in which one blow breaks a tree (pieces get hull shapes and bodies), against the
//   frames just before it; then a second tree of the same kind, which shows whether hull data
//   is built again or shared with the first tree's pieces (still alive, shrinking);
// - frames while about 200 released pieces fall, against the same scene's frames before;
// - a tree that grows back, placed on the island: the frame whose blow cuts its top stage (its
//   wood dropped as in play) and the frames while the next stage sinks in, then the frame of a
//   growth step and the frames while the grown stage rises, each against the frames before.
// Every iteration boots a fresh game, so the first break always starts without hull data.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// About 200 pieces released in one frame (items not dropped: the bodies are the pieces), then
// the frames while they fall and shrink away, against the frames before.
void BM_FallingPieces(benchmark::State& state) {
    const int target = int(state.range(0));
    double released = 0, addedObjects = 0, before = 0, shatter = 0, mean = 0, worst = 0, bodies = 0;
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

        // Pieces shrink away in a little over two seconds: the frames until then.
        const std::vector<double> fall = level.TimedFrames(120);
        before += Mean(baseline);
        mean += Mean(fall);
        worst += *std::max_element(fall.begin(), fall.end());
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
