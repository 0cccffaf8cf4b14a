// Sets up the runtime and its subsystems from the command line and runs the frame loop:
// headless (fixed 1/60 s frames, as fast as the machine goes) or in a window. Run() is the
// whole life in four steps; a main loop that is not ours (a browser's animation frame) calls
// the steps itself: Validate, Wire, RunOneFrame until it returns false, then Shutdown.
#pragma once

#include <memory>

#include "app/Options.h"

class GameApp {
public:
    explicit GameApp(Options options);
    ~GameApp();
    GameApp(const GameApp&) = delete;
    GameApp& operator=(const GameApp&) = delete;

    int Run();  // the process exit code

    // 0, or the exit code (2) of a command line that cannot run: checked before a window opens
    // or the save is touched. Installs the stop handlers first.
    int Validate();
    // 0, or the exit code of a start that failed: the window (1), the first scene (1), or a
    // stop asked for meanwhile (128 + the signal). Call after Validate returned 0.
    int Wire();
    // One frame; false once the run is over (its frames ran, the bot is done, a quit, a stop).
    bool RunOneFrame();
    // The orderly quit, once the frames are over: the components hear of it, the runtime, the
    // services and the store close, and what went wrong is said. The process exit code.
    int Shutdown();

private:
    struct Session;        // what Validate checks and Wire builds
    void SaveFontSizes();  // in a window: the sizes used, for the next start to bake early
    Options options_;
    std::unique_ptr<Session> s_;
};
