// The runtime drives the frame: input, fixed steps, starts, updates, routines, late updates,
// rendering, then end-of-frame destroys and scene loads. It owns the loaded scenes and the
// subsystems (physics, renderer, input, ...) that plug into the frame.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/SubsystemPriority.h"
#include "engine/core/Transform.h"

namespace engine {

// A part of the platform that takes a turn in each frame. Lower priority runs first; every
// subsystem's entry is in SubsystemPriority.h.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual int priority() const { return SubsystemPriority::kDefault; }
    virtual void BeginFrame() {}             // poll input
    virtual void FixedStep(float /*dt*/) {}  // after the components' FixedUpdate: step, contacts
    virtual void Render() {}                 // draw the frame
    // Show the frame drawn: after the due destroys and before a scene load (loadFollows), so a
    // long load never keeps the frame off the screen.
    virtual void Present(bool /*loadFollows*/) {}
    virtual void EndFrame() {}  // after destroys and scene loads
    virtual void OnSceneUnloaded() {}
    // Profiled frames count this subsystem's turns as the UI's, not as input or render.
    virtual bool profiledAsUi() const { return false; }
    // Seconds of this frame spent waiting for the player over a still picture, beyond the
    // frame rate's own pause: a profiled frame's cost leaves them out.
    virtual double restedSeconds() const { return 0; }
};

// Per-phase cost of the frames run so far.
struct FrameProfile {
    enum Phase { Input, Fixed, Update, Routines, LateUpdate, Render, Ui, EndOfFrame, kCount };
    static const char* PhaseName(int p);
    std::int64_t frames = 0;
    std::array<double, kCount> phaseSeconds{};
    std::vector<float> frameSeconds;  // each frame's cost (resting over a still picture left out)
};

class Runtime {
public:
    Runtime();   // becomes the current runtime; time starts at 0
    ~Runtime();  // unloads everything with OnDisable and OnDestroy
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent() { return current_ != nullptr; }

    // Scenes.
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Loads a scene by name at the end of this frame; the new scene's first frame is the next.
    void LoadScene(const std::string& name);
    // Fills a fresh running scene from content; returns false (after logging why) on failure.
    using SceneLoader = std::function<bool(const std::string& name, Scene& into)>;
    void SetSceneLoader(SceneLoader loader) { sceneLoader_ = std::move(loader); }
    // Replaces the active scene now (tests, start-up). Returns false when loading failed.
    bool LoadSceneNow(const std::string& name);
    bool sceneLoadPending() const { return pendingScene_.has_value(); }
    // A window's first frame pays for the driver's first draws and puts up the first picture:
    // with this on, a load asked for in that frame is carried out at the end of the next one,
    // so that neither frame takes both.
    void setFirstFrameAlone(bool on) { firstFrameAlone_ = on; }

    // Subsystems, owned by the runtime.
    template <typename T, typename... Args>
    T& AddSubsystem(Args&&... args);
    template <typename T>
    T* GetSubsystem() const;

    // The frame.
    void RunFrame(float unscaledDeltaSeconds);
    void Quit() { quitRequested_ = true; }  // the loop stops after this frame
    bool quitRequested() const { return quitRequested_; }
    void DeliverApplicationQuit();              // OnApplicationQuit to every live component, once
    void DeliverApplicationPause(bool paused);  // OnApplicationPause to every live component
    FrameProfile& profile() { return profile_; }
    void setProfiling(bool on) { profiling_ = on; }

    // Objects.
    void Destroy(Object* obj, float delaySeconds = 0);
    void DestroyImmediate(Object* obj);
    void DontDestroyOnLoad(GameObject* go);
    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Execution order: a per-type number, set where the type is registered (TypeRegistry's
    // Order); lower starts and updates first; default 0. Read when the component is added.
    static int ExecutionOrderOf(const Component& c);

    RoutineScheduler& routines() { return routines_; }

    // Life-cycle plumbing used by GameObject, Component and Scene.
    void OnComponentAdded(Component* c);
    void OnActiveChanged(GameObject* go);  // after activeInHierarchy changed
    void OnComponentEnabledChanged(Component* c);
    void OnEnteredRunningScene(GameObject* root);
    // Moves a copy built in a staging scene under `parent` (or to the active scene's roots) so
    // that its life cycle starts once, with its final parent and active state (Instantiate).
    void AdoptCopy(GameObject* root, Transform* parent);

private:
    void Activate(Component* c);    // Awake once, OnEnable, queue for Start
    void Deactivate(Component* c);  // OnDisable, routines end with the object
    void RunStarts();
    void MergeNewlyStarted();
    template <typename F>
    void ForEachLive(F&& f);
    // Calls visit(T*) for each live object of type T in the loaded scenes until it returns false.
    template <typename T, typename F>
    void VisitObjectsOfType(bool includeInactive, F&& visit) const;
    void RunDueDestroys();
    void DestroyNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Unlist(Component* c);  // out of the start and update lists
    void UnloadScene(Scene& scene);
    void Compact();
    void PhaseDone(int phase, std::chrono::steady_clock::time_point& t);
    // Calls f on every subsystem; with profiling, UI subsystems' time goes to the UI phase.
    template <typename F>
    void EachSubsystem(int phase, std::chrono::steady_clock::time_point& t, F&& f);

    static inline Runtime* current_ = nullptr;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    RoutineScheduler routines_;

    std::vector<Component*> live_;      // started, ordered by (execution order, creation)
    std::vector<Component*> starting_;  // awake and enabled, waiting for Start
    std::vector<Component*> started_;   // started this frame, to be merged into live_
    bool liveDirty_ = false;

    struct PendingDestroy {
        Ref<Object> target;
        double due;
    };
    std::vector<PendingDestroy> destroys_;
    std::optional<std::string> pendingScene_;
    SceneLoader sceneLoader_;
    double fixedAccumulator_ = 0;
    bool quitRequested_ = false;
    bool firstFrameAlone_ = false;
    bool quitDelivered_ = false;
    bool profiling_ = false;
    FrameProfile profile_;
};

// Game-facing shortcuts for the current runtime.
inline void Destroy(Object* obj, float delaySeconds = 0) {
    Runtime::Current().Destroy(obj, delaySeconds);
}
inline void DontDestroyOnLoad(GameObject* go) { Runtime::Current().DontDestroyOnLoad(go); }
template <typename T>
T* FindObjectOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectOfType<T>(includeInactive);
}
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Runtime::Current().FindObjectsOfType<T>(includeInactive);
}

template <typename T, typename... Args>
T& Runtime::AddSubsystem(Args&&... args) {
    auto s = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *s;
    subsystems_.push_back(std::move(s));
    std::stable_sort(subsystems_.begin(), subsystems_.end(),
                     [](const auto& a, const auto& b) { return a->priority() < b->priority(); });
    return ref;
}

template <typename T>
T* Runtime::GetSubsystem() const {
    for (const auto& s : subsystems_)
        if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
}

template <typename T, typename F>
void Runtime::VisitObjectsOfType(bool includeInactive, F&& visit) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (const auto& go : s->objects())
            if (!go->destroyRequested() && (includeInactive || go->activeInHierarchy()))
                for (const auto& c : go->components())
                    if (ComponentIs<T>(c.get()))
                        if (!c->destroyRequested() && (includeInactive || c->enabled()) &&
                            !visit(ComponentAs<T>(c.get())))
                            return;
}

template <typename T>
std::vector<T*> Runtime::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    VisitObjectsOfType<T>(includeInactive, [&](T* t) {
        out.push_back(t);
        return true;
    });
    return out;
}

template <typename T>
T* Runtime::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    VisitObjectsOfType<T>(includeInactive, [&](T* t) {
        found = t;
        return false;
    });
    return found;
}

}  // namespace engine
