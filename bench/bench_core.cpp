// Costs of the engine core's hot paths, each against a plain baseline in the same run:
// update dispatch through the frame versus a loop of virtual calls, resuming routines,
// instantiating a 50-object prefab versus building the same objects by hand, and loading a
// scene of 80,000 root objects versus one of 40,000 (linear when the ratio stays near 2).
// Also what content that only grows costs before it is refused: forty small prefab files, each
// holding two copies of the next (time to the error and the peak memory it took).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

class Counter : public Component {
public:
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
    int updates = 0;
    int lates = 0;
};

class Waiter : public Component {
public:
    Routine EveryFrame() {
        for (;;) {
            ++resumes;
            co_await NextFrame{};
        }
    }
    Routine Sleep() {
        co_await Seconds{1e6f};
        ++resumes;
    }
    long resumes = 0;
};

// A typical content component: a few values and a reference into its own prefab.
class Part : public Component {
public:
    float speed = 0;
    int hp = 0;
    Vector3 offset;
    Color tint;
    std::string label;
    Ref<GameObject> link;
    std::vector<int> steps;
};

class Extra : public Component {
public:
    Quaternion turn;
    bool on = false;
    Ref<Part> owner;
};

void RegisterBenchTypes() {
    RegisterCoreTypes();
    TypeRegistry::Register<Part>("Part")
        .Field("speed", &Part::speed)
        .Field("hp", &Part::hp)
        .Field("offset", &Part::offset)
        .Field("tint", &Part::tint)
        .Field("label", &Part::label)
        .Field("link", &Part::link)
        .Field("steps", &Part::steps);
    TypeRegistry::Register<Extra>("Extra")
        .Field("turn", &Extra::turn)
        .Field("on", &Extra::on)
        .Field("owner", &Extra::owner);
}

// Starts the components with one frame, then times each frame (no fixed step: updates,
// routines, late updates, end of frame) against the same calls as plain loops of virtual
// calls, interleaved, for the ratio.
void TimeFramesAgainstPlainLoop(benchmark::State& state, Runtime& runtime,
                                const std::vector<Component*>& all) {
    runtime.RunFrame(0);
    double frameSeconds = 0, loopSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        runtime.RunFrame(0);
        auto t1 = Clock::now();
        for (Component* c : all) c->Update();
        for (Component* c : all) c->LateUpdate();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        double f = std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += f;
        loopSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(f);
    }
    state.counters["plain_loop_us"] = 1e6 * loopSeconds / double(state.iterations());
    state.counters["ratio_to_plain_loop"] = frameSeconds / loopSeconds;
}

// (a) Update and LateUpdate of n components through Runtime::RunFrame.
void BM_UpdateDispatch(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime runtime;
    std::vector<Component*> all;
    for (int i = 0; i < state.range(0); ++i)
        all.push_back(GameObject::Create("c")->AddComponent<Counter>());
    TimeFramesAgainstPlainLoop(state, runtime, all);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same dispatch for objects that entered the scene the way loaded content does (built in
// a staging scene, then moved in), against the same plain loops.
void BM_UpdateDispatchLoaded(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime runtime;
    std::vector<Component*> all;
    {
        Scene staging("staging", false);
        for (int i = 0; i < state.range(0); ++i)
            all.push_back(GameObject::Create("c", &staging)->AddComponent<Counter>());
        for (GameObject* root : staging.GetRootGameObjects()) runtime.AdoptCopy(root, nullptr);
    }
    TimeFramesAgainstPlainLoop(state, runtime, all);
}
BENCHMARK(BM_UpdateDispatchLoaded)->Arg(10000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// (b) n routines that each wait for the next frame, resumed in one frame; the owners have
// no per-frame callbacks of their own worth speaking of (100 owners).
void BM_ResumeRoutines(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime runtime;
    std::vector<Waiter*> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(GameObject::Create("w")->AddComponent<Waiter>());
    for (int i = 0; i < state.range(0); ++i)
        owners[size_t(i) % owners.size()]->StartRoutine(
            owners[size_t(i) % owners.size()]->EveryFrame());
    runtime.RunFrame(0);
    for (auto _ : state) runtime.RunFrame(0);
    long resumes = 0;
    for (Waiter* w : owners) resumes += w->resumes;
    state.counters["resumes_per_frame"] = benchmark::Counter(
        double(resumes) / double(state.iterations() + 1), benchmark::Counter::kDefaults);
}
BENCHMARK(BM_ResumeRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// n routines that wait for a time far away: what they cost each frame while nothing is due.
void BM_WaitingRoutines(benchmark::State& state) {
    Log::SetEcho(false);
    Runtime runtime;
    std::vector<Waiter*> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(GameObject::Create("w")->AddComponent<Waiter>());
    for (int i = 0; i < state.range(0); ++i)
        owners[size_t(i) % owners.size()]->StartRoutine(owners[size_t(i) % owners.size()]->Sleep());
    runtime.RunFrame(0);
    for (auto _ : state) runtime.RunFrame(0);
}
BENCHMARK(BM_WaitingRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A prefab of 50 objects: a root, 7 children with 6 children each. Every object has a Part
// linking to the root; every third one an Extra pointing at its Part.
nlohmann::json PrefabObject(int depth, int& count, const std::string& path) {
    nlohmann::json o;
    std::string name = path.substr(path.rfind('/') + 1);
    o["name"] = name;
    o["transform"] = {{"position", {count * 0.5, 0, 1}}, {"rotation", {0, count * 10, 0}}};
    nlohmann::json comps = nlohmann::json::array();
    comps.push_back({{"type", "Part"},
                     {"fields",
                      {{"speed", 1.5},
                       {"hp", count},
                       {"offset", {1, 2, 3}},
                       {"tint", "#80FF40"},
                       {"label", "part " + std::to_string(count)},
                       {"link", {{"ref", "Root"}}},
                       {"steps", {1, 2, 3}}}}});
    if (count % 3 == 0)
        comps.push_back({{"type", "Extra"},
                         {"fields",
                          {{"turn", {0, 45, 0}},
                           {"on", true},
                           {"owner", {{"ref", path}, {"component", "Part"}}}}}});
    o["components"] = comps;
    ++count;
    if (depth < 2) {
        nlohmann::json children = nlohmann::json::array();
        int n = depth == 0 ? 7 : 6;
        for (int i = 0; i < n; ++i)
            children.push_back(PrefabObject(depth + 1, count, path + "/N" + std::to_string(i)));
        o["children"] = children;
    }
    return o;
}

struct PrefabFixture {
    std::filesystem::path dir;
    PrefabFixture() {
        dir = std::filesystem::temp_directory_path() /
              ("island_bench_core_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "resources");
        int count = 0;
        nlohmann::json doc = {{"type", "Prefab"}, {"root", PrefabObject(0, count, "Root")}};
        std::ofstream(dir / "resources" / "Fifty.json") << doc.dump(1);
        RegisterBenchTypes();
        Assets::SetContentRoot(dir.string());
    }
    ~PrefabFixture() {
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

int CountObjects(const GameObject* go) {
    int n = 1;
    for (const Transform* c : go->transform()->children()) n += CountObjects(c->gameObject());
    return n;
}

// (c) Instantiate of an already loaded 50-object prefab into the running scene (timed), then
// an untimed destroy so that the scene does not grow.
void BM_InstantiatePrefab50(benchmark::State& state) {
    Log::SetEcho(false);
    PrefabFixture fixture;
    Runtime runtime;
    GameObject* tmpl = Assets::Load<GameObject>("Fifty");
    if (!tmpl) {
        state.SkipWithError(Assets::lastError().text().c_str());
        return;
    }
    state.counters["objects"] = CountObjects(tmpl);
    for (auto _ : state) {
        auto t0 = Clock::now();
        GameObject* copy = Instantiate(*tmpl, Vector3(1, 0, 0), Quaternion::identity());
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(copy);
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        runtime.DestroyImmediate(copy);
    }
}
BENCHMARK(BM_InstantiatePrefab50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The baseline for (c): the same 50 objects and components built by hand in code, staged and
// moved into the running scene the same way.
void BM_BuildByHand50(benchmark::State& state) {
    Log::SetEcho(false);
    RegisterBenchTypes();
    Runtime runtime;
    for (auto _ : state) {
        auto t0 = Clock::now();
        Scene staging("hand", false);
        GameObject* root = nullptr;
        int count = 0;
        auto make = [&](GameObject* parent, const std::string& name) {
            GameObject* go = GameObject::Create(name, &staging);
            if (parent) go->transform()->SetParent(parent->transform(), false);
            go->transform()->SetLocalPositionAndRotation({count * 0.5f, 0, 1},
                                                         Quaternion::Euler(0, count * 10.0f, 0));
            Part* p = go->AddComponent<Part>();
            p->speed = 1.5f;
            p->hp = count;
            p->offset = {1, 2, 3};
            p->tint = Color(0.5f, 1, 0.25f);
            p->label = "part " + std::to_string(count);
            p->link = root ? root : go;
            p->steps = {1, 2, 3};
            if (count % 3 == 0) {
                Extra* e = go->AddComponent<Extra>();
                e->turn = Quaternion::Euler(0, 45, 0);
                e->on = true;
                e->owner = p;
            }
            ++count;
            return go;
        };
        root = make(nullptr, "Root");
        for (int i = 0; i < 7; ++i) {
            GameObject* c = make(root, "N" + std::to_string(i));
            for (int k = 0; k < 6; ++k) make(c, "N" + std::to_string(k));
        }
        root->transform()->setLocalPosition({1, 0, 0});
        runtime.AdoptCopy(root, nullptr);
        auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        runtime.DestroyImmediate(root);
    }
}
BENCHMARK(BM_BuildByHand50)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reading the same prefab file from scratch (parse, build, resolve references).
void BM_LoadPrefab50(benchmark::State& state) {
    Log::SetEcho(false);
    PrefabFixture fixture;
    for (auto _ : state) {
        Assets::Clear();
        benchmark::DoNotOptimize(Assets::Load<GameObject>("Fifty"));
    }
}
BENCHMARK(BM_LoadPrefab50)->Unit(benchmark::kMicrosecond);

// A scene of n root objects, each with a Part whose link names the root before it: the
// shape of a large generated island, where every root is moved into the running scene and
// every reference is looked up by path.
void WriteRootsScene(const std::filesystem::path& file, int n) {
    std::ofstream out(file);
    out << "{\"type\": \"Scene\", \"objects\": [\n";
    for (int i = 0; i < n; ++i) {
        out << (i ? ",\n" : "") << "{\"name\": \"R" << i << "\", \"transform\": {\"position\": ["
            << i % 100 << ", 0, " << i / 100
            << "]}, \"components\": [{\"type\": \"Part\", \"fields\": {\"hp\": " << i
            << ", \"link\": {\"ref\": \"R" << (i ? i - 1 : 0) << "\"}}}]}";
    }
    out << "\n]}\n";
}

// Loads the 40k and the 80k scene into a running scene once each per iteration (the old
// scene is unloaded untimed by the next load's start, so it is timed apart).
void BM_LoadSceneRoots40kVs80k(benchmark::State& state) {
    Log::SetEcho(false);
    PrefabFixture fixture;
    std::filesystem::create_directories(fixture.dir / "scenes");
    WriteRootsScene(fixture.dir / "scenes" / "Roots40k.json", 40000);
    WriteRootsScene(fixture.dir / "scenes" / "Roots80k.json", 80000);
    Runtime runtime;
    Assets::InstallSceneLoader(runtime);
    double small = 0, large = 0;
    auto timeLoad = [&](const char* name) {
        runtime.LoadSceneNow("Empty");  // fails (no file) but unloads the previous scene untimed
        auto t0 = Clock::now();
        bool ok = runtime.LoadSceneNow(name);
        double s = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!ok) state.SkipWithError(Assets::lastError().text().c_str());
        return s;
    };
    for (auto _ : state) {
        small += timeLoad("Roots40k");
        large += timeLoad("Roots80k");
    }
    state.counters["load_40k_ms"] = 1e3 * small / double(state.iterations());
    state.counters["load_80k_ms"] = 1e3 * large / double(state.iterations());
    state.counters["ratio_80k_to_40k"] = large / small;
}
BENCHMARK(BM_LoadSceneRoots40kVs80k)->Iterations(2)->Unit(benchmark::kMillisecond);

// The process's peak resident memory in MB since the last ResetPeakMemory.
double PeakMemoryMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}
void ResetPeakMemory() { std::ofstream("/proc/self/clear_refs") << "5"; }

// 2^40 objects if nothing stopped them; the load's object budget ends it.
// Goal: refused within 5 s, peak memory growth under 1 GB.
void BM_PrefabChainRefused(benchmark::State& state) {
    Log::SetEcho(false);
    PrefabFixture fixture;
    std::filesystem::create_directories(fixture.dir / "resources" / "Chain");
    std::filesystem::create_directories(fixture.dir / "scenes");
    const int kFiles = 40;
    for (int f = 0; f < kFiles; ++f) {
        std::string next = "{\"prefab\": \"Chain/P" + std::to_string(f + 1) + "\"}";
        std::string children = f + 1 < kFiles ? ", \"children\": [" + next + ", " + next + "]" : "";
        std::ofstream(fixture.dir / "resources" / "Chain" / ("P" + std::to_string(f) + ".json"))
            << "{\"type\": \"Prefab\", \"root\": {\"name\": \"P\"" << children << "}}";
    }
    std::ofstream(fixture.dir / "scenes" / "Chain.json")
        << "{\"objects\": [{\"prefab\": \"Chain/P0\"}]}";
    double before = 0, peak = 0;
    for (auto _ : state) {
        Assets::Clear();
        ResetPeakMemory();
        before = PeakMemoryMb();
        Scene into("into", false);
        ContentError e;
        if (Assets::LoadScene("Chain", into, &e)) state.SkipWithError("the chain loaded");
        peak = std::max(peak, PeakMemoryMb() - before);
    }
    Assets::Clear();
    state.counters["peak_growth_mb"] = peak;
}
BENCHMARK(BM_PrefabChainRefused)->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
