#include "engine/input/EventPump.h"

#include <csignal>

namespace engine {

namespace {
volatile std::sig_atomic_t gotSignal = 0;
void OnSignal(int) { gotSignal = 1; }
}  // namespace

void EventPump::InstallSignalHandlers() {
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
}

bool EventPump::signalReceived() { return gotSignal != 0; }

void EventPump::BeginFrame() {
    if (gotSignal) Runtime::Current().Quit();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // headless: no queue to poll
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Runtime::Current().Quit();
        auto copy = listeners_;  // listeners may add or remove listeners
        for (auto& [h, fn] : copy) fn(e);
    }
}

int EventPump::AddListener(Listener l) {
    int h = next_++;
    listeners_.emplace_back(h, std::move(l));
    return h;
}

void EventPump::RemoveListener(int handle) {
    std::erase_if(listeners_, [handle](const auto& p) { return p.first == handle; });
}

}  // namespace engine
