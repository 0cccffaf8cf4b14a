#include "app/GameApp.h"

#include "app/AutoPlayer.h"
#include "app/IconArt.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#ifndef __EMSCRIPTEN__
#include <thread>
#endif

#include "engine/audio/AudioSystem.h"
#include "engine/core/ContentReader.h"
#include "engine/core/ContentRoot.h"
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
#include "engine/render/Window.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontSizeFile.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"

#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserSave.h"
#endif

using namespace engine;

namespace {

// Runs aside on a thread of its own while here runs on this one (one after the other in the
// browser, which has no threads); an exception from either comes out here once both ended.
template <typename Aside, typename Here>
void RunBeside(Aside&& aside, Here&& here) {
#ifdef __EMSCRIPTEN__
    aside();
    here();
#else
    std::exception_ptr failed;
    std::thread thread([&] {
        try {
            aside();
        } catch (...) {
            failed = std::current_exception();
        }
    });
    try {
        here();
    } catch (...) {
        thread.join();
        throw;
    }
    thread.join();
    if (failed) std::rethrow_exception(failed);
#endif
}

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
    // A stutter shows in the worst frames, not in the mean: frames over two and over one
    // and a bit of the 60 Hz budget.
    auto over = [&](float seconds) {
        return sorted.end() - std::upper_bound(sorted.begin(), sorted.end(), seconds);
    };
    std::fprintf(stderr,
                 "profile: %lld frames, mean %.3f ms, p99 %.3f ms, worst %.3f ms, %td over 33 ms, "
                 "%td over 20 ms\n",
                 (long long)p.frames, sum / double(p.frames) * 1e3, double(sorted[p99]) * 1e3,
                 double(sorted.back()) * 1e3, over(0.033f), over(0.020f));
    // Where they were, to find their cause: the slowest few in the order they ran.
    std::vector<size_t> slow;
    for (size_t i = 0; i < p.frameSeconds.size(); ++i)
        if (p.frameSeconds[i] > 0.033f) slow.push_back(i);
    std::stable_sort(slow.begin(), slow.end(),
                     [&](size_t a, size_t b) { return p.frameSeconds[a] > p.frameSeconds[b]; });
    slow.resize(std::min<size_t>(slow.size(), 8));
    std::sort(slow.begin(), slow.end());
    if (!slow.empty()) {
        std::string list;
        for (size_t i : slow)
            list += " " + std::to_string(i + 1) + " (" +
                    std::to_string(int(std::lround(p.frameSeconds[i] * 1e3))) + " ms)";
        std::fprintf(stderr, "profile: frames over 33 ms:%s\n", list.c_str());
    }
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
    std::vector<std::string> names;
    std::string error;
    ContentReader::List(contentDir, "scenes", ".json", names,
                        error);  // none when there is no folder
    for (std::string& n : names) n.resize(n.size() - 5);
    return names;
}

// Ctrl+C or SIGTERM before the first frame: nothing has run yet, so the run just ends.
int Stopped(const std::string& when) {
    std::fprintf(stderr, "island: stopped by %s %s\n", StopRequest::signalName(), when.c_str());
    return 128 + StopRequest::signal();
}

// The save goes into the folder, which is made when missing: the nearest part of the path that
// exists must be a folder. "" when it is, else why not.
std::string DataDirProblem(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    for (fs::path p = dir; !p.empty(); p = p.parent_path()) {
        std::error_code ec;
        fs::file_status st = fs::status(p, ec);
        if (!fs::exists(st)) {
            if (p == p.parent_path()) break;
            continue;
        }
        if (fs::is_directory(st)) return "";
        return p == dir
                   ? "'" + dir.string() + "' is a file, not a folder"
                   : "'" + dir.string() + "' cannot be a folder: '" + p.string() + "' is a file";
    }
    return "";
}

}  // namespace

struct GameApp::Session {
    // Validate
    bool screenshot = false;
    bool headless = false;
    bool fixedStep = false;
    int frames = -1;  // negative: until something ends the run
    BootSettings settings;
    std::unique_ptr<InputScriptStream> inputScript;
    InputRecorder recorder;  // outlives boot: the input system writes into it
    // Wire
    std::unique_ptr<Boot> boot;
    RenderSystem* renderer = nullptr;
    UiSystem* ui = nullptr;
    AudioSystem* audio = nullptr;  // none headless without --audio-out
    std::optional<AutoPlayer> bot;
    std::vector<FontCache::Want> fontSizes;  // as the last run left them
    // RunOneFrame
    int frame = 0;
    std::chrono::steady_clock::time_point last;
    bool over = false;
    int stopSignal = 0;  // the signal that ended the frames; 0: none
};

GameApp::GameApp(Options options) : options_(std::move(options)), s_(std::make_unique<Session>()) {}

GameApp::~GameApp() {
    if (s_->boot) s_->boot->input().SetRecorder(nullptr);
}

int GameApp::Run() {
    if (int code = Validate()) return code;
    if (int code = Wire()) return code;
    while (RunOneFrame()) {
    }
    return Shutdown();
}

int GameApp::Validate() {
    // From the first moment: a stop must not wait for the first frame behind a long load.
    StopRequest::InstallSignalHandlers();
    Session& s = *s_;

    s.screenshot = !options_.screenshot.empty();
    s.headless = options_.headless && !s.screenshot;
    // A screenshot needs a few frames for the scene to settle; 30 unless told otherwise.
    s.frames = options_.frames.value_or(s.screenshot ? 30 : -1);
    // Headless and screenshot runs step a fixed 1/60 s, as fast as the machine goes. So do
    // recorded and replayed runs (paced to 60 frames a second in a window): the same events on
    // the same frames then give the same game.
    s.fixedStep =
        s.headless || s.screenshot || !options_.recordFile.empty() || !options_.inputFile.empty();

    BootSettings& settings = s.settings;
    if (!options_.dataDir.empty()) {
        if (std::string problem = DataDirProblem(options_.dataDir); !problem.empty()) {
            std::fprintf(stderr, "island: --data-dir: %s\n", problem.c_str());
            return 2;
        }
    }
    settings.dataDir = options_.dataDir;
    if (!options_.contentDir.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options_.contentDir, ec)) {
            std::fprintf(stderr, "island: --content: '%s' is not a folder\n",
                         options_.contentDir.c_str());
            return 2;
        }
        settings.contentDir = options_.contentDir;
    } else {
        ContentRoot::Search found = ContentRoot::Find();
        if (found.root.empty()) {
            std::fprintf(
                stderr,
                "island: no content folder found (looked in %s); give one with --content DIR\n",
                ContentRoot::Looked(found).c_str());
            return 2;
        }
        settings.contentDir = found.root;
    }
    settings.remoteConfigDelay = options_.remoteConfigDelay;
    settings.socialFail = options_.socialFail;
    settings.verbose = options_.verbose;
    settings.seed = options_.seed;
    // The start-up scene starts the services and then loads "Main"; --scene Main skips it.
    settings.firstScene = options_.scene.empty() ? Options::kStartScene : options_.scene;
#ifdef __EMSCRIPTEN__
    settings.browserSave = true;  // no threads in the page; its copy goes to IndexedDB
#endif
    if (!settings.firstScene.empty()) {
        std::vector<std::string> scenes = SceneNames(settings.contentDir);
        if (!std::binary_search(scenes.begin(), scenes.end(), settings.firstScene)) {
            std::string list;
            for (const std::string& name : scenes) list += (list.empty() ? "" : ", ") + name;
            // Without --scene the missing one is the content's own start-up scene, not a typo.
            std::fprintf(stderr, "island: %s '%s' in %s (there are: %s)\n",
                         options_.scene.empty() ? "the content folder has no start-up scene"
                                                : "--scene: there is no scene",
                         settings.firstScene.c_str(),
                         (settings.contentDir / "scenes").string().c_str(),
                         list.empty() ? "none" : list.c_str());
            return 2;
        }
    }
    // Read as the frames run; its first lines are checked here.
    if (!options_.inputFile.empty()) {
        try {
            s.inputScript = std::make_unique<InputScriptStream>(options_.inputFile);
        } catch (const InputScriptError& e) {
            std::fprintf(stderr, "island: %s\n", e.what());
            return 2;
        }
    }
    // Opened before anything runs, so that a bad path costs nothing.
    if (!options_.recordFile.empty()) {
        std::string error;
        if (!s.recorder.Open(options_.recordFile, &error)) {
            std::fprintf(stderr, "island: --record: %s\n", error.c_str());
            return 2;
        }
    }
    return 0;
}

int GameApp::Wire() {
    Session& s = *s_;
    const std::string firstScene = s.settings.firstScene;
    const std::filesystem::path contentDir = s.settings.contentDir;
    auto boot = [&] { s.boot = std::make_unique<Boot>(std::move(s.settings)); };
    std::unique_ptr<Window> window;
    std::string error;
    if (s.headless) {
        boot();
    } else {
        WindowOptions w;
        w.width = options_.windowWidth;
        w.height = options_.windowHeight;
        w.offscreenIfNoDisplay = s.screenshot;
        w.pace = !s.screenshot;
        w.fitToDisplay = !options_.windowGiven;
        // Opening the window is most of a start-up; the game's own start (types, save,
        // services, runtime), the icon's picture and the fonts (fontconfig's list first) touch
        // neither the window nor GL, so they are made beside it, on one thread: a third would
        // slow the window on two cores.
        PixelImage icon;
        RunBeside(
            [&] {
                icon = IconArt::Load(contentDir / "icon.png");  // none when missing: the default
                boot();
                // The sizes the last run used, or at a first start those a window of the
                // default size draws; no UI context exists yet (see Prebake).
                if (const auto& data = s.boot->dataDir(); !data.empty())
                    s.fontSizes = FontSizeFile::Read(data / FontSizeFile::kName);
                FontCache::Shared().Prebake(
                    s.fontSizes.empty()
                        ? FontSizeFile::Read(contentDir / "settings" / FontSizeFile::kName)
                        : s.fontSizes);
            },
            [&] { window = Window::Open(w, &error); });
        if (window) window->SetIcon(icon);
    }
    Runtime& runtime = s.boot->runtime();
    runtime.setProfiling(options_.profile);
    // Screenshots keep their frame numbers: a picture of frame N is the same in either case.
    runtime.setFirstFrameAlone(!s.headless && !s.screenshot);
    runtime.AddSubsystem<EventPump>();
    if (s.recorder.isOpen()) s.boot->input().SetRecorder(&s.recorder);
    if (s.inputScript) s.boot->input().AddScript(std::move(s.inputScript));

    if (s.headless) {
        s.renderer = &runtime.AddSubsystem<NullRenderer>();
    } else {
        if (window) s.renderer = Renderer::Install(runtime, std::move(window), &error);
        if (!s.renderer) {
            std::fprintf(stderr, "island: %s\n", error.c_str());
            return 1;
        }
    }

    s.ui = &runtime.AddSubsystem<UiSystem>();
    // Sound: a window plays on the default device; --audio-out writes the mix, window or not.
    if (const bool device = !s.headless && !s.screenshot; device || !options_.audioOut.empty()) {
        s.audio = &runtime.AddSubsystem<AudioSystem>(AudioSettings{device, options_.audioOut});
        if (!options_.audioOut.empty() && !s.audio->writingFile())
            return 1;  // the reason is logged
    }
    if (options_.physicsDebug)
        if (PhysicsWorld* world = runtime.GetSubsystem<PhysicsWorld>())
            runtime.AddSubsystem<PhysicsDebugView>(*world);
#ifdef __EMSCRIPTEN__
    runtime.AddSubsystem<BrowserSave>();
#endif

    if (StopRequest::pending()) return Stopped("before the scene was loaded");
    if (!s.boot->LoadFirstScene()) {
        if (StopRequest::pending()) return Stopped("while loading scene '" + firstScene + "'");
        return 1;
    }

    if (options_.autoplay) {
        AutoPlayer::Settings bot;
        bot.levels = options_.levels.value_or(1);
        s.bot.emplace(s.boot->input(), bot);
    }
    s.last = std::chrono::steady_clock::now();
    return 0;
}

bool GameApp::RunOneFrame() {
    Session& s = *s_;
    if (s.over) return false;
    auto end = [&] {
        s.over = true;
        if (StopRequest::pending()) s.stopSignal = StopRequest::signal();
        return false;
    };
    if ((s.frames >= 0 && s.frame >= s.frames) || StopRequest::pending()) return end();
    float dt = 1.0f / 60.0f;
    if (!s.fixedStep) {
        auto now = std::chrono::steady_clock::now();
        dt = std::min(0.1f, std::chrono::duration<float>(now - s.last).count());
        s.last = now;
    }
    if (s.screenshot && s.frame == s.frames - 1) s.renderer->RequestScreenshot(options_.screenshot);
    if (s.bot) {
        s.bot->BeforeFrame();
        if (s.bot->finished()) return end();
    }
    Runtime& runtime = s.boot->runtime();
    runtime.RunFrame(dt);
    ++s.frame;
    if (runtime.quitRequested() || (s.frames >= 0 && s.frame >= s.frames)) return end();
    return true;
}

void GameApp::SaveFontSizes() {
    Session& s = *s_;
    if (s.headless || s.boot->dataDir().empty()) return;
    std::vector<FontCache::Want> now = FontCache::Shared().baked();
    if (now.empty() || now == s.fontSizes) return;
    std::string error;
    if (!FontSizeFile::Write(s.boot->dataDir() / FontSizeFile::kName, now, &error))
        Log::Warning("fonts: " + error + "; the next start bakes its fonts as it goes");
}

int GameApp::Shutdown() {
    Session& s = *s_;
    Runtime& runtime = s.boot->runtime();
    // The bot's own result first; each fault below it says what went wrong and overrides it.
    int exitCode = 0;
    if (s.bot) {
        if (s.bot->finished())
            exitCode = s.bot->exitCode();
        else
            std::fprintf(stderr, "autoplay: stopped before the last level (%d of %d completed)\n",
                         int(s.bot->levels().size()), options_.levels.value_or(1));
    }
    // Every way out is an orderly quit: the components hear of it before the scene goes.
    runtime.DeliverApplicationQuit();
    s.ui->ShutdownGraphics();  // while the window's GL context still exists
    if (options_.profile) PrintProfile(runtime.profile());
    if (s.audio && !s.audio->Finish()) {
        std::fprintf(stderr, "island: --audio-out: %s\n", s.audio->fileError().c_str());
        if (exitCode == 0) exitCode = 1;
    }
    if (s.audio) s.audio->CloseDevice();  // while the window is still there
    if (s.recorder.failed()) {            // logged when it happened; said again where the run ends
        std::fprintf(stderr, "island: --record: the recording is incomplete (%s)\n",
                     s.recorder.failure().c_str());
        exitCode = 3;
    }
    if (!s.boot->input().scriptError().empty()) exitCode = 2;  // as a bad script at the start
    if (s.screenshot && !s.renderer->screenshotError().empty()) {
        std::fprintf(stderr, "island: %s\n", s.renderer->screenshotError().c_str());
        exitCode = 1;
    }
    // A stop is not a success, whatever else happened: as during a load.
    if (s.stopSignal) {
        std::fprintf(stderr, "island: stopped by %s after %d frame%s\n", StopRequest::signalName(),
                     s.frame, s.frame == 1 ? "" : "s");
        exitCode = 128 + s.stopSignal;
    }
    // The runtime, the services and the store close here, so that what they report comes
    // before the exit.
    s.boot->input().SetRecorder(nullptr);
    s.bot.reset();
    SaveFontSizes();
    // Changes the save could not take: the store has said which and why.
    if (!s.boot->Shutdown() && exitCode == 0) exitCode = 3;
    s.boot.reset();
    return exitCode;
}
