/*
 * Drains SDL's queue at frame start and calls the listeners in the order they were added, the quit
 * event included.
 */
#include "engine/input/EventPump.h"

#include "engine/core/StopRequest.h"

namespace engine {

void EventPump::BeginFrame() {
    // Checked before the headless return, so that a run without video can still be stopped.
    if (StopRequest::pending()) Runtime::Current().Quit();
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
