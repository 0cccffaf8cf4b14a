#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

#include "engine/core/CharConv.h"

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = engine::FromChars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

bool ParseWindow(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 &&
           h > 0 && w <= 16384 && h <= 16384;
}

bool EndsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png";
}

// The sound file is opened before the first frame: a name that cannot work is refused now.
std::string CheckAudioOut(const std::string& file) {
    namespace fs = std::filesystem;
    std::string ext = file.size() >= 4 ? file.substr(file.size() - 4) : "";
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (ext != ".wav") return "--audio-out: '" + file + "' is not a .wav file name";
    fs::path folder = fs::path(file).parent_path();
    std::error_code ec;
    if (!folder.empty() && !fs::is_directory(folder, ec))
        return "--audio-out: the folder '" + folder.string() + "' does not exist";
    return "";
}

// A screenshot is written after the last frame: whatever would make it fail is refused now,
// not after the whole run.
std::string CheckScreenshot(const Options& o) {
    namespace fs = std::filesystem;
    const std::string& file = o.screenshot;
    if (o.frames && *o.frames == 0)
        return "--screenshot: --frames 0 runs no frame, so no picture would be taken";
    if (!EndsWithPng(file)) return "--screenshot: '" + file + "' is not a .png file name";
    fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) return "";
    std::error_code ec;
    if (!fs::exists(folder, ec))
        return "--screenshot: the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folder, ec))
        return "--screenshot: '" + folder.string() + "' is not a folder";
    return "";
}

// One command-line option: its name, the value it takes ("" for a switch), its line of help,
// and its check, which keeps a good value in the options and returns "", or returns the error.
struct OptionRule {
    const char* name;
    const char* argument;
    const char* help;
    std::string (*check)(const std::string& value, Options& o);
};

// In the order the usage lists them.
const OptionRule kOptions[] = {
    {"--help", "", "show this help and exit",
     [](const std::string&, Options& o) -> std::string {
         o.help = true;
         return "";
     }},
    {"--version", "", "show the version and exit",
     [](const std::string&, Options& o) -> std::string {
         o.version = true;
         return "";
     }},
    {"--headless", "", "run without a window or GL (tests, bots)",
     [](const std::string&, Options& o) -> std::string {
         o.headless = true;
         return "";
     }},
    {"--frames", "N", "quit after N frames",
     [](const std::string& v, Options& o) -> std::string {
         int n = 0;
         if (!ParseNumber(v, n) || n < 0)
             return "--frames: '" + v + "' is not a whole number of frames";
         o.frames = n;
         return "";
     }},
    {"--seed", "N", "seed the random generator for a repeatable run",
     [](const std::string& v, Options& o) -> std::string {
         std::uint64_t n = 0;
         if (!ParseNumber(v, n)) return "--seed: '" + v + "' is not a non-negative whole number";
         o.seed = n;
         return "";
     }},
    {"--data-dir", "DIR", "keep the save and logs in DIR",
     [](const std::string& v, Options& o) -> std::string {
         if (v.empty()) return "--data-dir: the directory name is empty";
         o.dataDir = v;
         return "";
     }},
    {"--content", "DIR", "read scenes, resources and settings from DIR",
     [](const std::string& v, Options& o) -> std::string {
         if (v.empty()) return "--content: the directory name is empty";
         o.contentDir = v;
         return "";
     }},
    {"--input", "FILE", "scripted pointer input: lines 'FRAME down|move|up X Y'",
     [](const std::string& v, Options& o) -> std::string {
         o.inputFile = v;
         return "";
     }},
    {"--record", "FILE", "write every pointer event of the run to FILE (replay: --input)",
     [](const std::string& v, Options& o) -> std::string {
         if (v.empty()) return "--record: the file name is empty";
         o.recordFile = v;
         return "";
     }},
    {"--autoplay", "", "the bot plays, through the pointer only",
     [](const std::string&, Options& o) -> std::string {
         o.autoplay = true;
         return "";
     }},
    {"--levels", "N", "with --autoplay: stop after N completed levels (default 1)",
     [](const std::string& v, Options& o) -> std::string {
         int n = 0;
         if (!ParseNumber(v, n) || n < 1)
             return "--levels: '" + v + "' is not a whole number of levels (1 or more)";
         o.levels = n;
         return "";
     }},
    {"--screenshot", "FILE.png", "render offscreen, write a PNG after the last frame, exit",
     [](const std::string& v, Options& o) -> std::string {
         o.screenshot = v;
         return "";
     }},
    {"--audio-out", "FILE.wav", "write the run's mixed sound to FILE.wav, frame by frame",
     [](const std::string& v, Options& o) -> std::string {
         o.audioOut = v;
         return CheckAudioOut(v);
     }},
    {"--window", "WxH", "window size in pixels (default 540x960, or what fits)",
     [](const std::string& v, Options& o) -> std::string {
         if (!ParseWindow(v, o.windowWidth, o.windowHeight))
             return "--window: '" + v + "' is not a size like 540x960";
         o.windowGiven = true;
         return "";
     }},
    {"--scene", "NAME",
     "start in content/scenes/NAME.json (default Startup, which loads Main; Main starts the game "
     "at once)",
     [](const std::string& v, Options& o) -> std::string {
         if (v.empty() || v.find_first_of("/\\.") != std::string::npos)
             return "--scene: '" + v + "' is not a scene name";
         o.scene = v;
         return "";
     }},
    {"--profile", "", "print frame and phase costs at exit",
     [](const std::string&, Options& o) -> std::string {
         o.profile = true;
         return "";
     }},
    {"--physics-debug", "", "draw collider outlines",
     [](const std::string&, Options& o) -> std::string {
         o.physicsDebug = true;
         return "";
     }},
    {"--remote-config-delay", "S", "remote configuration is ready after S seconds (<0: never)",
     [](const std::string& v, Options& o) -> std::string {
         float s = 0;
         if (!ParseNumber(v, s) || !std::isfinite(s))
             return "--remote-config-delay: '" + v + "' is not a number of seconds";
         o.remoteConfigDelay = s;
         return "";
     }},
    {"--social-fail", "", "make the social SDK's start-up fail",
     [](const std::string&, Options& o) -> std::string {
         o.socialFail = true;
         return "";
     }},
    {"--verbose", "", "print the analytics events too (also in analytics.jsonl)",
     [](const std::string&, Options& o) -> std::string {
         o.verbose = true;
         return "";
     }},
};

const OptionRule* FindOption(const std::string& arg) {
    const std::string name = arg == "-h" ? "--help" : arg;
    for (const OptionRule& rule : kOptions)
        if (name == rule.name) return &rule;
    return nullptr;
}

// What the options ask of each other, once all are read.
std::string CheckTogether(const Options& o) {
    if (o.levels && !o.autoplay)
        return "--levels counts the levels the bot plays: it needs --autoplay";
    if (o.autoplay && !o.inputFile.empty())
        return "--autoplay and --input both drive the pointer: give one of them";
    if (!o.recordFile.empty() && !o.inputFile.empty() && o.recordFile == o.inputFile)
        return "--record: '" + o.recordFile +
               "' is also the --input file; it would be emptied before it is read";
    if (!o.screenshot.empty()) return CheckScreenshot(o);
    return "";
}

}  // namespace

std::string Usage() {
    constexpr size_t kHelpColumn = 26;  // where the help text starts, after the two-space indent
    std::string out = "usage: island [options]\n";
    for (const OptionRule& rule : kOptions) {
        std::string left = rule.name;
        if (*rule.argument) left += std::string(" ") + rule.argument;
        left.resize(std::max(kHelpColumn, left.size() + 1), ' ');
        out += "  " + left + rule.help + "\n";
    }
    return out;
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const OptionRule* rule = FindOption(a);
        if (!rule) {
            r.error = "unknown option '" + a + "'";
            return r;
        }
        std::string value;
        if (*rule->argument) {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return r;
            }
            value = args[++i];
        }
        r.error = rule->check(value, r.options);
        if (!r.error.empty()) return r;
    }
    r.error = CheckTogether(r.options);
    return r;
}
