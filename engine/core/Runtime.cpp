#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

namespace {

// With a fixed step of 0.02 s, a frame catches up at most 0.16 s of scaled time. The cap also ends
// the loop when the step is 0.
constexpr int kMaxFixedStepsPerFrame = 8;
// Slack for rounding: an accumulator of 0.0199995 still buys a 0.02 s step instead of slipping to
// the next frame. Timed destroys use the same slack.
constexpr double kTimeEpsilon = 1e-6;

// Instance ids break ties, so equal orders fall back to creation order. Both inputs of the merge
// into live_ must be sorted by this same rule, and neither pointer may be null.
bool UpdateOrder(const Component* a, const Component* b) {
    int oa = Runtime::ExecutionOrderOf(*a), ob = Runtime::ExecutionOrderOf(*b);
    if (oa != ob) return oa < ob;
    return a->instanceId() < b->instanceId();
}

}  // namespace

const char* FrameProfile::PhaseName(int p) {
    static const char* names[] = {"input",        "fixed steps", "updates", "routines",
                                  "late updates", "render",      "ui",      "end of frame"};
    return p >= 0 && p < kCount ? names[p] : "?";
}

int Runtime::ExecutionOrderOf(const Component& c) { return c.executionOrder_; }

Runtime::Runtime() {
    assert(!current_ && "one runtime at a time");
    current_ = this;
    Time::Reset();
    active_ = std::make_unique<Scene>("Untitled", true);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", true);
}

// Unloading runs OnDisable and OnDestroy, which may call Current() or reach subsystems and
// routines, so those outlive both scenes and current_ is cleared last.
Runtime::~Runtime() {
    UnloadScene(*active_);
    UnloadScene(*persistent_);
    routines_.StopEverything();
    active_.reset();
    persistent_.reset();
    subsystems_.clear();
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    assert(current_ && "no runtime");
    return *current_;
}

// ---- life cycle -------------------------------------------------------------------------

void Runtime::OnComponentAdded(Component* c) {
    const TypeInfo* type = TypeRegistry::Of(*c);
    // Set before Activate, because the start queue and live_ are sorted by it. A type without a
    // registered order gets 0.
    c->executionOrder_ = type ? type->executionOrder().value_or(0) : 0;
    GameObject* go = c->gameObject();
    if (go->scene() && go->scene()->running() && go->activeInHierarchy()) Activate(c);
}

void Runtime::Activate(Component* c) {
    // A transform has no callbacks; keeping it out of the lists halves the per-frame walk
    // for objects that enter with a scene or a copy.
    if (c == c->gameObject()->transform()) return;
    Ref<Component> self(c);  // Awake may destroy it
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    if (!self || !c->enabled_ || !c->gameObject()->activeInHierarchy() || c->enableDelivered_)
        return;
    c->enableDelivered_ = true;
    c->OnEnable();
    // A flag, not a search of the queue: a scene load queues every component at once.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        starting_.push_back(c);
    }
}

// Pairs each OnDisable with one delivered OnEnable, so teardown can call it on any component.
// Clearing the flag also makes ForEachLive skip the component at once, though it keeps its place
// in live_.
void Runtime::Deactivate(Component* c) {
    if (!c->enableDelivered_) return;
    c->enableDelivered_ = false;
    c->OnDisable();
}

void Runtime::OnActiveChanged(GameObject* go) {
    if (!go->scene() || !go->scene()->running()) return;
    // Components may be added by the callbacks; walk by index.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        // Read again for each component, because a callback may switch the object back.
        if (go->activeInHierarchy()) {
            Activate(c);
        } else {
            Deactivate(c);
            routines_.StopAll(c);  // routines end when their object is deactivated
        }
    }
}

void Runtime::OnComponentEnabledChanged(Component* c) {
    GameObject* go = c->gameObject();
    if (!go->scene() || !go->scene()->running() || !go->activeInHierarchy()) return;
    if (c->enabled_)
        Activate(c);
    else
        Deactivate(c);
}

// The subtree is captured before any callback runs, parents first, so a parent wakes before its
// children. Objects destroyed on the way read as null, and those already activated by an earlier
// callback pass through Activate's flags without a second Awake or OnEnable.
void Runtime::OnEnteredRunningScene(GameObject* root) {
    std::vector<GameObject*> subtree;
    Scene::CollectSubtree(root, subtree);
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (auto& r : refs)
        if (GameObject* go = r.get(); go && go->activeInHierarchy()) OnActiveChanged(go);
}

void Runtime::AdoptCopy(GameObject* root, Transform* parent) {
    Transform* t = root->transform();
    if (parent && t->parent_ != parent) {
        // Linked by hand: SetParent would move the copy into the running scene before its
        // active flags know the new parent.
        if (t->parent_) std::erase(t->parent_->children_, t);
        t->parent_ = parent;
        parent->children_.push_back(t);
        ++Transform::hierarchyVersion_;
        t->MarkDirty();
        root->RefreshActiveInHierarchy();  // still staged: flags only, no callbacks
    }
    // Callbacks start inside this move when the copy goes from a staging scene to a running one,
    // so the parent link and active flags must be final by now.
    Scene::MoveSubtree(root, parent ? parent->gameObject()->scene() : active_.get());
}

void Runtime::RunStarts() {
    // Starts added by other starts run in the same phase.
    for (int round = 0; round < 64 && !starting_.empty(); ++round) {
        // The round limit keeps starts that endlessly create more starts from holding the frame;
        // what remains in starting_ waits for the next one.
        std::vector<Component*> batch;
        // Swapped out, because a Start may push to starting_ while this batch is walked.
        batch.swap(starting_);
        std::stable_sort(batch.begin(), batch.end(), UpdateOrder);
        std::vector<Ref<Component>> refs(batch.begin(), batch.end());
        for (auto& r : refs) {
            Component* c = r.get();
            if (!c) continue;
            // Cleared before the checks below, or a component that is disabled now could never be
            // queued again.
            c->startQueued_ = false;
            if (c->started_) continue;
            if (!c->isActiveAndEnabled()) continue;  // re-queued when enabled again
            c->started_ = true;
            // Listed before the call, so that if Start destroys the component, Unlist can still
            // take it out.
            started_.push_back(c);
            c->Start();
        }
    }
}

void Runtime::MergeNewlyStarted() {
    if (started_.empty()) return;
    // A component destroyed meanwhile was taken out of started_ by Unlist.
    std::erase_if(started_, [](Component* c) { return c->listed_; });
    std::stable_sort(started_.begin(), started_.end(), UpdateOrder);
    std::erase(live_, nullptr);
    std::vector<Component*> merged;
    merged.reserve(live_.size() + started_.size());
    std::merge(live_.begin(), live_.end(), started_.begin(), started_.end(),
               std::back_inserter(merged), UpdateOrder);
    for (Component* c : started_) c->listed_ = true;
    live_.swap(merged);
    started_.clear();
    liveDirty_ = false;
}

template <typename F>
void Runtime::ForEachLive(F&& f) {
    // Nothing is appended to live_ during a walk, since new components wait in starting_. A
    // component destroyed by an earlier one leaves a null here.
    for (size_t i = 0; i < live_.size(); ++i) {
        Component* c = live_[i];
        // OnEnable delivered and OnDisable not since: enabled and active in the hierarchy,
        // without a visit to the game object.
        if (c && c->enableDelivered_) f(c);
    }
}

// ---- the frame ----------------------------------------------------------------------------

void Runtime::PhaseDone(int phase, std::chrono::steady_clock::time_point& t) {
    if (!profiling_) return;
    auto now = std::chrono::steady_clock::now();
    profile_.phaseSeconds[size_t(phase)] += std::chrono::duration<double>(now - t).count();
    // Moves the mark on, so the next call charges only the time since this one.
    t = now;
}

template <typename F>
void Runtime::EachSubsystem(int phase, std::chrono::steady_clock::time_point& t, F&& f) {
    for (auto& s : subsystems_) {
        if (profiling_ && s->profiledAsUi()) {
            // Time so far belongs to the ordinary subsystems before this one. If they took 2 ms
            // and the UI takes 1 ms, the phase gets 2, Ui gets 1, and the caller's closing
            // PhaseDone adds only the remainder.
            PhaseDone(phase, t);
            f(*s);
            PhaseDone(FrameProfile::Ui, t);
        } else {
            f(*s);
        }
    }
}

void Runtime::RunFrame(float unscaledDt) {
    auto frameStart = std::chrono::steady_clock::now();
    auto t = frameStart;

    Time::frameCount_++;
    Time::unscaledDeltaTime_ = unscaledDt;
    Time::unscaledTime_ += unscaledDt;
    Time::deltaTime_ = unscaledDt * Time::timeScale_;
    double frameEndTime = Time::time_ + Time::deltaTime_;

    EachSubsystem(FrameProfile::Input, t, [](Subsystem& s) { s.BeginFrame(); });
    PhaseDone(FrameProfile::Input, t);

    // Fixed steps of scaled time; a long stall drops what does not fit in the step budget.
    fixedAccumulator_ += Time::deltaTime_;
    int steps = 0;
    float fdt = Time::fixedDeltaTime_;
    while (fixedAccumulator_ + kTimeEpsilon >= fdt && steps < kMaxFixedStepsPerFrame) {
        fixedAccumulator_ -= fdt;
        ++steps;
        Time::fixedTime_ += fdt;
        Time::inFixedStep_ = true;
        ForEachLive([](Component* c) { c->FixedUpdate(); });
        for (auto& s : subsystems_) s->FixedStep(fdt);
        Time::inFixedStep_ = false;
    }
    if (steps == kMaxFixedStepsPerFrame && fixedAccumulator_ > fdt) fixedAccumulator_ = 0;
    Time::fixedStepFraction_ =
        fdt > 0 ? std::clamp(float(fixedAccumulator_) / fdt, 0.0f, 1.0f) : 0.0f;
    Time::time_ = frameEndTime;
    PhaseDone(FrameProfile::Fixed, t);

    RunStarts();
    MergeNewlyStarted();
    ForEachLive([](Component* c) { c->Update(); });
    PhaseDone(FrameProfile::Update, t);

    routines_.ResumeDue();
    PhaseDone(FrameProfile::Routines, t);

    ForEachLive([](Component* c) { c->LateUpdate(); });
    PhaseDone(FrameProfile::LateUpdate, t);

    EachSubsystem(FrameProfile::Render, t, [](Subsystem& s) { s.Render(); });
    PhaseDone(FrameProfile::Render, t);

    RunDueDestroys();
    const bool loadNow = pendingScene_ && !(firstFrameAlone_ && Time::frameCount_ == 1);
    for (auto& s : subsystems_) s->Present(loadNow);
    if (loadNow) {
        std::string name = std::move(*pendingScene_);
        pendingScene_.reset();
        LoadSceneNow(name);
    }
    Compact();
    for (auto& s : subsystems_) s->EndFrame();
    PhaseDone(FrameProfile::EndOfFrame, t);

    if (profiling_) {
        profile_.frames++;
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count();
        for (auto& s : subsystems_) seconds -= s->restedSeconds();
        profile_.frameSeconds.push_back(float(seconds));
    }
}

void Runtime::DeliverApplicationQuit() {
    if (quitDelivered_) return;
    quitDelivered_ = true;
    // Refs are gathered first because a quit callback may destroy other components. Disabled
    // components are included, as long as they were awake.
    std::vector<Ref<Component>> all;
    for (Scene* s : {active_.get(), persistent_.get()})
        for (const auto& go : s->objects())
            for (const auto& c : go->components())
                if (c->awoken_) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationQuit();
}

void Runtime::DeliverApplicationPause(bool paused) {
    std::vector<Ref<Component>> all;  // gathered first: a listener may create or destroy objects
    for (Scene* s : {active_.get(), persistent_.get()})
        for (const auto& go : s->objects())
            for (const auto& c : go->components())
                if (c->awoken_) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.get()) c->OnApplicationPause(paused);
}

// ---- scenes -----------------------------------------------------------------------------

void Runtime::LoadScene(const std::string& name) { pendingScene_ = name; }

bool Runtime::LoadSceneNow(const std::string& name) {
    // The old scene goes before the loader is tried, so a failed load leaves an empty active scene
    // with the new name. Persistent objects are untouched.
    UnloadScene(*active_);
    for (auto& s : subsystems_) s->OnSceneUnloaded();
    active_ = std::make_unique<Scene>(name, true);
    Time::levelLoadTime_ = Time::time_;
    if (!sceneLoader_) {
        Log::Error("cannot load scene '" + name + "': no scene loader is installed");
        return false;
    }
    // The loader builds into a staging scene; everything enters the running scene together so
    // that every Awake can find every other object of the scene.
    Scene staging(name, false);
    if (!sceneLoader_(name, staging)) return false;
    std::vector<GameObject*> roots = staging.GetRootGameObjects();
    std::vector<GameObject*> everything;
    for (GameObject* r : roots) Scene::CollectSubtree(r, everything);
    for (auto& go : staging.ReleaseAll(everything)) active_->Adopt(std::move(go));
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* go = r.get()) OnEnteredRunningScene(go);
    return true;
}

void Runtime::UnloadScene(Scene& scene) {
    // Everything goes at once: first every OnDisable, then every OnDestroy. Marked first, so
    // that no callback of the unload takes another object of the scene for one that stays.
    for (auto& go : scene.objects()) {
        go->destroyRequested_ = true;
        for (auto& c : go->components()) c->destroyRequested_ = true;
    }
    // DestroyNow finishes one root's OnDisable and OnDestroy passes before the next root begins; a
    // root destroyed by an earlier callback is skipped.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* r : scene.GetRootGameObjects()) roots.emplace_back(r);
    for (auto& r : roots)
        if (GameObject* go = r.get()) DestroyNow(go);
    // Objects created by OnDestroy callbacks of the unloaded scene go too, silently.
    while (!scene.objects().empty()) {
        GameObject* go = scene.objects().back().get();
        DestroyNow(go->transform()->root()->gameObject());
    }
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // The whole tree moves from its root, so parent and child stay in one scene. Between two
    // running scenes no callback fires.
    Scene::MoveSubtree(go->transform()->root()->gameObject(), persistent_.get());
}

// ---- destruction ------------------------------------------------------------------------

void Runtime::Destroy(Object* obj, float delaySeconds) {
    if (!obj) return;
    // Due in scaled time: a 2 s delay at time 10 falls due at 12, and does not elapse while the
    // time scale is 0. Negative delays count as 0.
    destroys_.push_back({Ref<Object>(obj), Time::time_ + std::max(0.0f, delaySeconds)});
}

void Runtime::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponentNow(c);
}

void Runtime::RunDueDestroys() {
    if (destroys_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& d : destroys_) (d.due <= Time::time_ + kTimeEpsilon ? due : later).push_back(d);
    // Swapped before anything is destroyed, so a Destroy call from a callback joins the list for
    // the next frame.
    destroys_.swap(later);
    for (auto& d : due)
        if (Object* o = d.target.get()) DestroyImmediate(o);
}

void Runtime::DestroyNow(GameObject* root) {
    std::vector<GameObject*> subtree;
    Scene::CollectSubtree(root, subtree);
    // The whole subtree is marked before any callback, so a callback in one object already sees
    // the others as going.
    for (GameObject* go : subtree) go->destroyRequested_ = true;
    for (GameObject* go : subtree)
        for (auto& c : go->components()) {
            c->destroyRequested_ = true;
            routines_.StopAll(c.get());
            Deactivate(c.get());
        }
    for (GameObject* go : subtree)
        for (size_t i = 0; i < go->components().size(); ++i) {
            Component* c = go->components()[i].get();
            if (c->awoken_) c->OnDestroy();
            // Again, because OnDisable or OnDestroy may have started new routines.
            routines_.StopAll(c);
        }
    // Components added by OnDestroy callbacks are torn down silently with the rest.
    for (GameObject* go : subtree)
        for (auto& c : go->components()) {
            routines_.StopAll(c.get());
            Unlist(c.get());
        }
    Transform* rt = root->transform();
    // The surviving parent must drop its pointer before the objects are deleted.
    if (rt->parent_) std::erase(rt->parent_->children_, rt);
    std::vector<std::unique_ptr<GameObject>> owned;
    for (GameObject* go : subtree) {
        go->transform()->parent_ = nullptr;
        go->transform()->children_.clear();
    }
    if (Scene* scene = root->scene()) owned = scene->ReleaseAll(subtree);
    owned.clear();  // deletes; every Ref to them now reads empty
}

void Runtime::Unlist(Component* c) {
    if (c->listed_) {
        // Emptied, not erased: a frame phase may be walking live_; Compact drops the hole.
        std::replace(live_.begin(), live_.end(), c, static_cast<Component*>(nullptr));
        liveDirty_ = true;
    }
    // RunStarts walks its own batch, so these lists can be erased from directly.
    std::erase(starting_, c);
    std::erase(started_, c);
}

void Runtime::DestroyComponentNow(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("a transform cannot be destroyed on its own; destroy its game object");
        return;
    }
    GameObject* go = c->gameObject();
    c->destroyRequested_ = true;
    routines_.StopAll(c);
    Deactivate(c);
    if (c->awoken_) c->OnDestroy();
    routines_.StopAll(c);
    Unlist(c);
    auto& comps = go->components_;
    // Looked up only after the callbacks, which may have changed the component list. The erase
    // deletes c.
    auto it = std::find_if(comps.begin(), comps.end(), [&](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

void Runtime::Compact() {
    // The flag spares a scan of live_ in frames that destroyed nothing. Must not run while
    // ForEachLive is walking.
    if (liveDirty_) {
        std::erase(live_, nullptr);
        liveDirty_ = false;
    }
}

}  // namespace engine
