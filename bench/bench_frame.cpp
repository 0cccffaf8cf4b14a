// The game thread's frame, phase by phase, on the populated Demo scene booted as the game boots
// it: headless (null renderer, the UI still builds its draw lists) with a tap on the button now
// and then, reporting the mean and p99 of each phase. Then, when an offscreen GL context can be
// made, the UI's share of a drawn 540x960 frame: the whole frame with the UI, without it, and
// with the UI's panels (images) left out, which is what the UI costs in fill.
//
//   bench_frame [--frames N]
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Screen.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/Boot.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "bench-frame-XXXXXX").string();
        if (char* p = mkdtemp(pattern.data())) path = p;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

std::unique_ptr<Boot> BootDemo(const ScratchDir& dir) {
    BootSettings s;
    s.dataDir = dir.path.string();
    s.firstScene = "Demo";
    s.seed = 7;
    return std::make_unique<Boot>(std::move(s));
}

// Taps the Demo's button every `period` frames, as a player would.
struct Tapper {
    Ref<Button> button;
    int period = 40;
    void Frame(Boot& boot, int i) {
        if (!button) return;
        Vector2 at = button->GetComponent<RectTransform>()->screenRect().center();
        if (i % period == 0) boot.input().Enqueue(InputEvent::Down(at));
        if (i % period == 3) boot.input().Enqueue(InputEvent::Up(at));
    }
};

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(double(v.size()) * q))];
}

double Mean(const std::vector<double>& v) {
    double s = 0;
    for (double x : v) s += x;
    return v.empty() ? 0 : s / double(v.size());
}

int Headless(int frames) {
    ScratchDir dir;
    auto boot = BootDemo(dir);
    Runtime& rt = boot->runtime();
    Screen::Set(540, 960);
    rt.AddSubsystem<NullRenderer>();
    rt.AddSubsystem<UiSystem>().setDrawHeadless(true);
    if (!boot->LoadFirstScene()) return 1;
    Tapper tap{rt.FindObjectOfType<Button>()};
    for (int i = 0; i < 60; ++i) rt.RunFrame(kDt);  // starts, first layouts, fonts baked

    rt.setProfiling(true);
    FrameProfile& p = rt.profile();
    std::array<std::vector<double>, FrameProfile::kCount> phase;
    std::vector<double> total;
    auto before = p.phaseSeconds;
    for (int i = 0; i < frames; ++i) {
        tap.Frame(*boot, i);
        rt.RunFrame(kDt);
        for (int k = 0; k < FrameProfile::kCount; ++k) {
            phase[size_t(k)].push_back(p.phaseSeconds[size_t(k)] - before[size_t(k)]);
        }
        total.push_back(double(p.frameSeconds.back()));
        before = p.phaseSeconds;
    }
    std::printf(
        "Demo scene, headless, %d frames (UI draw lists built, button tapped every %d frames)\n",
        frames, tap.period);
    std::printf("  %-14s %10s %10s\n", "phase", "mean us", "p99 us");
    for (int k = 0; k < FrameProfile::kCount; ++k)
        std::printf("  %-14s %10.1f %10.1f\n", FrameProfile::PhaseName(k),
                    Mean(phase[size_t(k)]) * 1e6, Percentile(phase[size_t(k)], 0.99) * 1e6);
    std::printf("  %-14s %10.1f %10.1f\n", "frame", Mean(total) * 1e6,
                Percentile(total, 0.99) * 1e6);
    return 0;
}

// The mean wall time of a drawn frame (GL commands flushed by the present) in each UI setting,
// measured in alternating rounds so that a busy machine weighs on every setting alike.
int Drawn(int frames) {
    ScratchDir dir;
    auto boot = BootDemo(dir);
    Runtime& rt = boot->runtime();
    WindowOptions o;
    o.width = 540;
    o.height = 960;
    o.offscreen = true;
    o.pace = false;
    o.vsync = false;
    std::string error;
    Log::SetEcho(false);
    Renderer* renderer = Renderer::Install(rt, o, &error);
    Log::SetEcho(true);
    if (!renderer) {
        std::printf("Demo scene, drawn: skipped (%s)\n", error.c_str());
        return 0;
    }
    UiSystem& ui = rt.AddSubsystem<UiSystem>();
    if (!boot->LoadFirstScene()) return 1;
    for (int i = 0; i < 30; ++i) rt.RunFrame(kDt);

    Canvas* canvas = rt.FindObjectOfType<Canvas>();
    std::vector<Image*> images = rt.FindObjectsOfType<Image>();
    enum Setting { NoUi, FullUi, NoPanels, kSettings };
    const char* names[kSettings] = {"no UI", "UI", "UI without panels"};
    auto apply = [&](int s) {
        if (canvas) canvas->gameObject()->SetActive(s != NoUi);
        for (Image* im : images) im->setEnabled(s != NoPanels);
    };
    std::array<std::vector<double>, kSettings> ms;
    std::array<double, kSettings> uiGame{};
    std::array<double, kSettings> uiTriangles{};
    const int rounds = 6, per = std::max(1, frames / rounds);
    for (int r = 0; r < rounds; ++r)
        for (int s = 0; s < kSettings; ++s) {
            apply(s);
            for (int i = 0; i < 5; ++i) rt.RunFrame(kDt);
            rt.setProfiling(true);
            double uiBefore = rt.profile().phaseSeconds[FrameProfile::Ui];
            for (int i = 0; i < per; ++i) {
                auto t0 = std::chrono::steady_clock::now();
                rt.RunFrame(kDt);
                ms[size_t(s)].push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                uiTriangles[size_t(s)] += ui.trianglesLastFrame();
            }
            uiGame[size_t(s)] += rt.profile().phaseSeconds[FrameProfile::Ui] - uiBefore;
            rt.setProfiling(false);
        }
    apply(FullUi);
    std::printf("Demo scene, drawn offscreen at 540x960, %d frames per setting\n", per * rounds);
    std::printf("  %-18s %10s %10s %12s %10s\n", "setting", "mean ms", "p99 ms", "UI phase ms",
                "UI tris");
    for (int s = 0; s < kSettings; ++s) {
        double n = double(ms[size_t(s)].size());
        std::printf("  %-18s %10.2f %10.2f %12.3f %10.0f\n", names[s], Mean(ms[size_t(s)]) * 1e3,
                    Percentile(ms[size_t(s)], 0.99) * 1e3, uiGame[size_t(s)] / n * 1e3,
                    uiTriangles[size_t(s)] / n);
    }
    double with = Mean(ms[FullUi]), without = Mean(ms[NoUi]), noPanels = Mean(ms[NoPanels]);
    std::printf(
        "  the UI adds %.2f ms a frame, %.2f ms of it outside the UI phase (GL work);"
        " its panels %.2f ms\n",
        (with - without) * 1e3, (with - without - uiGame[FullUi] / double(ms[FullUi].size())) * 1e3,
        (with - noPanels) * 1e3);
    ui.ShutdownGraphics();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 1200;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--frames" && i + 1 < argc) frames = std::max(10, std::atoi(argv[++i]));
    }
    Log::SetEcho(false);
    int rc = Headless(frames);
    Log::SetEcho(true);
    if (rc != 0) return rc;
    return Drawn(frames / 2);
}
