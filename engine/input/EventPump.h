// Polls SDL's event queue once per frame, before anything else, and hands every event to the
// listeners (pointer input, window, UI keyboard). A window close or a stop request
// (SIGINT/SIGTERM, see StopRequest) asks the runtime to quit; losing the focus, minimising and
// going to the background reach the components as OnApplicationPause.
#pragma once

#include <SDL.h>

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

class EventPump : public Subsystem {
public:
    using Listener = std::function<void(const SDL_Event&)>;

    int priority() const override { return SubsystemPriority::kEventPump; }
    void BeginFrame() override;

    static int AddListener(Listener l);
    static void RemoveListener(int handle);

private:
    static inline std::vector<std::pair<int, Listener>> listeners_;
    static inline int next_ = 1;
};

}  // namespace engine
