// Sets up the runtime and its subsystems from the command line and runs the frame loop:
// headless (fixed 1/60 s frames, as fast as the machine goes) or in a window.
#pragma once

#include "app/Options.h"

class GameApp {
public:
    explicit GameApp(Options options) : options_(std::move(options)) {}
    int Run();  // the process exit code

private:
    Options options_;
};
