// The island program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    // The first scene unless --scene names one.
    static constexpr const char* kStartScene = "Startup";

    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<int> frames;          // stop after this many frames
    std::optional<std::uint64_t> seed;  // makes a run repeatable
    std::string dataDir;                // empty: the user's data directory
    std::string contentDir;             // empty: found from the program's folder (ContentRoot)
    std::string inputFile;              // scripted pointer input
    std::string recordFile;             // write every input event of the run here
    bool autoplay = false;              // the bot plays through the pointer
    std::optional<int> levels;          // autoplay: stop after this many completed levels
    std::string screenshot;             // render offscreen and write this PNG
    std::string audioOut;               // write the run's mixed sound to this WAVE file
    std::string scene;                  // first scene to load; empty: kStartScene
    int windowWidth = 540, windowHeight = 960;
    bool windowGiven = false;  // --window: that size exactly; else the default fits the display
    bool profile = false;
    bool physicsDebug = false;
    float remoteConfigDelay = 0;  // seconds; negative: never ready
    bool socialFail = false;
    bool verbose = false;  // analytics events on the terminal too
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line was good
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();
