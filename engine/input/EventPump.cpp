#include "engine/input/EventPump.h"

#include <optional>

#include "engine/core/StopRequest.h"

namespace engine {

namespace {

// Leaving the game (another window, minimised, the phone's home screen, a browser tab put
// away) and coming back.
void DeliverFocusChange(const SDL_Event& e) {
    std::optional<bool> paused;
    if (e.type == SDL_WINDOWEVENT) {
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_HIDDEN)
            paused = true;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
            paused = false;
    } else if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERBACKGROUND) {
        paused = true;
    } else if (e.type == SDL_APP_DIDENTERFOREGROUND) {
        paused = false;
    }
    if (paused) Runtime::Current().DeliverApplicationPause(*paused);
}

}  // namespace

void EventPump::BeginFrame() {
    if (StopRequest::pending()) Runtime::Current().Quit();
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;  // headless: no queue to poll
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) Runtime::Current().Quit();
        DeliverFocusChange(e);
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
