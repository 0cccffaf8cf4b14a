// Leaving the game by any of the platform's ways pauses it: the window events the pump turns
// into OnApplicationPause.
#include "engine/input/EventPump.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

class PauseRecorder : public Component {
public:
    void OnApplicationPause(bool paused) override { heard.push_back(paused ? "pause" : "back"); }
    std::vector<std::string> heard;
};

TEST(EventPump, WindowEventsOfLeavingAndComingBackReachTheComponents) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Case {
        SDL_WindowEventID event;
        const char* heard;  // "" for nothing
    };
    const Case cases[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, "pause"},  // another window
        {SDL_WINDOWEVENT_MINIMIZED, "pause"},
        {SDL_WINDOWEVENT_HIDDEN, "pause"},  // a browser tab put away
        {SDL_WINDOWEVENT_FOCUS_GAINED, "back"},
        {SDL_WINDOWEVENT_RESTORED, "back"},
        {SDL_WINDOWEVENT_SHOWN, ""},  // the pause card stays for the player to dismiss
        {SDL_WINDOWEVENT_MOVED, ""},
    };
    {
        Runtime runtime;
        runtime.AddSubsystem<EventPump>();
        PauseRecorder* recorder = GameObject::Create("Recorder")->AddComponent<PauseRecorder>();
        for (const Case& c : cases) {
            recorder->heard.clear();
            SDL_Event e{};
            e.type = SDL_WINDOWEVENT;
            e.window.event = Uint8(c.event);
            SDL_PushEvent(&e);
            runtime.RunFrame(1.0f / 60);
            const std::string heard = recorder->heard.empty() ? "" : recorder->heard.front();
            EXPECT_EQ(heard, c.heard) << "window event " << int(c.event);
            EXPECT_LE(recorder->heard.size(), 1u);
        }
    }
    SDL_Quit();
}

}  // namespace
