#include "app/GameApp.h"

#include "app/AutoPlayer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StopRequest.h"
#include "engine/core/Time.h"
#include "engine/input/EventPump.h"
#include "engine/input/InputRecorder.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptStream.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DebugDraw.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"

using namespace engine;

namespace {

void PrintProfile(const FrameProfile& p) {
    if (p.frames == 0) {
        std::fprintf(stderr, "profile: no frames run\n");
        return;
    }
    std::vector<float> sorted = p.frameSeconds;
    std::sort(sorted.begin(), sorted.end());
    double sum = 0;
    for (float f : sorted) sum += f;
    size_t p99 = std::min(sorted.size() - 1, size_t(double(sorted.size()) * 0.99));
    std::fprintf(stderr, "profile: %lld frames, mean %.3f ms, p99 %.3f ms\n", (long long)p.frames,
                 sum / double(p.frames) * 1e3, double(sorted[p99]) * 1e3);
    for (int i = 0; i < FrameProfile::kCount; ++i)
        std::fprintf(stderr, "profile:   %-13s %.3f ms/frame\n", FrameProfile::PhaseName(i),
                     p.phaseSeconds[size_t(i)] / double(p.frames) * 1e3);
}

// --physics-debug: the colliders' outlines go to the renderer's debug lines every frame.
class PhysicsDebugView : public Subsystem {
public:
    explicit PhysicsDebugView(PhysicsWorld& world) : world_(world) { world_.debugDraw = true; }
    int priority() const override { return SubsystemPriority::kPhysicsDebugView; }
    void Render() override {
        lines_.clear();
        world_.CollectDebugLines(lines_);
        for (const PhysicsDebugLine& l : lines_) DebugDraw::Line(l.from, l.to, l.color);
    }

private:
    PhysicsWorld& world_;
    std::vector<PhysicsDebugLine> lines_;
};

// The scene names a content root offers: scenes/NAME.json, sorted ("Levels/One" for a subfolder).
std::vector<std::string> SceneNames(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    fs::path dir = contentDir / "scenes";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        names.push_back(fs::relative(it->path(), dir, ec).replace_extension().generic_string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Ctrl+C or SIGTERM before the first frame: nothing has run yet, so the run just ends.
int Stopped(const std::string& when) {
    std::fprintf(stderr, "island: stopped by %s %s\n", StopRequest::signalName(), when.c_str());
    return 128 + StopRequest::signal();
}

}  // namespace

int GameApp::Run() {
    // From the first moment: a stop must not wait for the first frame behind a long load.
    StopRequest::InstallSignalHandlers();

    const bool screenshot = !options_.screenshot.empty();
    const bool headless = options_.headless && !screenshot;
    // A screenshot needs a few frames for the scene to settle; 30 unless told otherwise.
    const int frames = options_.frames.value_or(screenshot ? 30 : -1);

    BootSettings settings;
    settings.dataDir = options_.dataDir;
    if (!options_.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.contentDir, ec)) {
            std::fprintf(stderr, "island: --content: '%s' is not a folder\n", options_.contentDir.c_str());
            return 2;
        }
        settings.contentDir = options_.contentDir;
    }
    settings.remoteConfigDelay = options_.remoteConfigDelay;
    settings.socialFail = options_.socialFail;
    settings.verbose = options_.verbose;
    settings.seed = options_.seed;
    // The start-up scene starts the services and then loads "Main"; --scene Main skips it.
    settings.firstScene = options_.scene.empty() ? Options::kStartScene : options_.scene;
    // Before any window opens or the save is touched.
    if (!settings.firstScene.empty()) {
        std::vector<std::string> scenes = SceneNames(settings.contentDir);
        if (!std::binary_search(scenes.begin(), scenes.end(), settings.firstScene)) {
            std::string list;
            for (const std::string& s : scenes) list += (list.empty() ? "" : ", ") + s;
            std::fprintf(stderr, "island: --scene: there is no scene '%s' in %s (there are: %s)\n",
                         settings.firstScene.c_str(), (settings.contentDir / "scenes").string().c_str(),
                         list.empty() ? "none" : list.c_str());
            return 2;
        }
    }
    // Read as the frames run; its first lines are checked here.
    std::unique_ptr<InputScriptStream> inputScript;
    if (!options_.inputFile.empty()) {
        try {
            inputScript = std::make_unique<InputScriptStream>(options_.inputFile);
        } catch (const InputScriptError& e) {
            std::fprintf(stderr, "island: %s\n", e.what());
            return 2;
        }
    }

    // Opened before anything runs, so that a bad path costs nothing.
    InputRecorder recorder;
    if (!options_.recordFile.empty()) {
        std::string error;
        if (!recorder.Open(options_.recordFile, &error)) {
            std::fprintf(stderr, "island: --record: %s\n", error.c_str());
            return 2;
        }
    }

    const std::string firstScene = settings.firstScene;
    Boot boot(std::move(settings));
    Runtime& runtime = boot.runtime();
    runtime.setProfiling(options_.profile);
    runtime.AddSubsystem<EventPump>();
    if (recorder.isOpen()) boot.input().SetRecorder(&recorder);
    if (inputScript) boot.input().AddScript(std::move(inputScript));
    struct StopRecording {  // the input system must not write into a recorder that is gone
        Boot& boot;
        ~StopRecording() {
            if (boot.running()) boot.input().SetRecorder(nullptr);
        }
    } stopRecording{boot};

    RenderSystem* renderer = nullptr;
    if (headless) {
        renderer = &runtime.AddSubsystem<NullRenderer>();
    } else {
        WindowOptions w;
        w.width = options_.windowWidth;
        w.height = options_.windowHeight;
        w.offscreenIfNoDisplay = screenshot;
        w.pace = !screenshot;
        w.fitToDisplay = !options_.windowGiven;
        std::string error;
        renderer = Renderer::Install(runtime, w, &error);
        if (!renderer) {
            std::fprintf(stderr, "island: %s\n", error.c_str());
            return 1;
        }
    }

    UiSystem& ui = runtime.AddSubsystem<UiSystem>();
    if (options_.physicsDebug)
        if (PhysicsWorld* world = runtime.GetSubsystem<PhysicsWorld>()) runtime.AddSubsystem<PhysicsDebugView>(*world);

    if (StopRequest::pending()) return Stopped("before the scene was loaded");
    if (!boot.LoadFirstScene()) {
        if (StopRequest::pending()) return Stopped("while loading scene '" + firstScene + "'");
        return 1;
    }

    std::optional<AutoPlayer> bot;
    if (options_.autoplay) {
        AutoPlayer::Settings s;
        s.levels = options_.levels.value_or(1);
        bot.emplace(boot.input(), s);
    }

    // Headless and screenshot runs step a fixed 1/60 s, as fast as the machine goes. So do
    // recorded and replayed runs (paced to 60 frames a second in a window): the same events on
    // the same frames then give the same game.
    const bool fixedStep = headless || screenshot || !options_.recordFile.empty() || !options_.inputFile.empty();
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        float dt = 1.0f / 60.0f;
        if (!fixedStep) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        if (screenshot && frame == frames - 1) renderer->RequestScreenshot(options_.screenshot);
        if (bot) {
            bot->BeforeFrame();
            if (bot->finished()) break;
        }
        runtime.RunFrame(dt);
        if (runtime.quitRequested()) break;
    }
    int exitCode = 0;
    if (bot) {
        if (bot->finished())
            exitCode = bot->exitCode();
        else
            std::fprintf(stderr, "autoplay: stopped before the last level (%d of %d completed)\n",
                         int(bot->levels().size()), options_.levels.value_or(1));
    }
    if (!boot.input().scriptError().empty()) exitCode = 2;  // as a bad script at the start
    // Every way out is an orderly quit: the components hear of it before the scene goes.
    runtime.DeliverApplicationQuit();
    ui.ShutdownGraphics();  // while the window's GL context still exists
    if (options_.profile) PrintProfile(runtime.profile());
    if (screenshot && !renderer->screenshotError().empty()) {
        std::fprintf(stderr, "island: %s\n", renderer->screenshotError().c_str());
        return 1;
    }
    // Changes the save could not take: the store has said which and why.
    if (!boot.Shutdown() && exitCode == 0) exitCode = 3;
    return exitCode;
}
