#include "app/GameApp.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/EventPump.h"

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

}  // namespace

int GameApp::Run() {
    Runtime runtime;
    runtime.setProfiling(options_.profile);
    EventPump::InstallSignalHandlers();
    runtime.AddSubsystem<EventPump>();

    const bool headless = options_.headless;
    const int frames = options_.frames.value_or(-1);
    auto last = std::chrono::steady_clock::now();
    for (int frame = 0; frames < 0 || frame < frames; ++frame) {
        float dt = 1.0f / 60.0f;
        if (!headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(0.1f, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        runtime.RunFrame(dt);
        if (runtime.quitRequested()) break;
        if (headless && frames < 0 && EventPump::signalReceived()) break;
    }
    // Every way out is an orderly quit: the components hear of it before the scene goes.
    runtime.DeliverApplicationQuit();
    if (options_.profile) PrintProfile(runtime.profile());
    return 0;
}
