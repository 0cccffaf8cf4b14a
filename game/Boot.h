// Sets up a game runtime, the same way for the app and for tests.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputScript.h"

namespace engine {
class InputSystem;
}

struct BootSettings {
    std::string dataDir;  // empty: the user's data directory; tests pass a fresh temp dir
    std::filesystem::path contentDir = engine::Assets::DefaultContentRoot();  // --content
    double remoteConfigDelay = 0;  // seconds; negative: never ready
    bool socialFail = false;
    bool verbose = false;                      // analytics events in the log too
    std::optional<engine::InputScript> input;  // scripted pointer input
    std::optional<std::uint64_t> seed;         // makes Rnd repeatable
    std::string firstScene = "Main";
    // The save as a browser tab keeps it: no writer thread (the frame loop commits, at the end of
    // each frame) and a rollback journal, so that between frames save.db alone is the whole
    // save, ready to be copied into the browser's storage.
    bool browserSave = false;
};

// In order: the field registry, the content root (for assets, physics settings and the
// services alike), the scene loader, the store in the data directory, the
// services (ticked every frame), the input subsystem with an optional script and the physics
// world; then, on LoadFirstScene, the first scene. The caller adds what depends on how it
// runs (event pump, window or null renderer) in between.
class Boot {
public:
    explicit Boot(BootSettings settings = {});
    ~Boot();  // Shutdown()
    Boot(const Boot&) = delete;
    Boot& operator=(const Boot&) = delete;

    engine::Runtime& runtime() { return *runtime_; }
    engine::InputSystem& input() { return *input_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

    // Loads settings.firstScene now; false (after a logged error) when it cannot be loaded.
    bool LoadFirstScene();

    // The runtime (and its scenes) first, then the services and the store. False when the
    // store could not save every change of the run (the log has said so). Once only.
    bool Shutdown();
    bool running() const { return runtime_ != nullptr; }  // not shut down yet

    // Every module's field registrations; safe to call again.
    static void RegisterTypes();

private:
    BootSettings settings_;
    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Runtime> runtime_;
    engine::InputSystem* input_ = nullptr;
    bool saved_ = true;
};
