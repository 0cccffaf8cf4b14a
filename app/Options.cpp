#include "app/Options.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <sstream>

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}

bool ParseWindow(const std::string& text, int& w, int& h) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), w) && ParseNumber(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= 16384 && h <= 16384;
}

bool EndsWithPng(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".png";
}

// A screenshot is written after the last frame: whatever would make it fail is refused now,
// not after the whole run.
std::string CheckScreenshot(const Options& o) {
    namespace fs = std::filesystem;
    const std::string& file = o.screenshot;
    if (o.frames && *o.frames == 0) return "--screenshot: --frames 0 runs no frame, so no picture would be taken";
    if (!EndsWithPng(file)) return "--screenshot: '" + file + "' is not a .png file name";
    fs::path folder = fs::path(file).parent_path();
    if (folder.empty()) return "";
    std::error_code ec;
    if (!fs::exists(folder, ec)) return "--screenshot: the folder '" + folder.string() + "' does not exist";
    if (!fs::is_directory(folder, ec)) return "--screenshot: '" + folder.string() + "' is not a folder";
    return "";
}

}  // namespace

std::string Usage() {
    return "usage: island [options]\n"
           "  --help                    show this help and exit\n"
           "  --version                 show the version and exit\n"
           "  --headless                run without a window or GL (tests, bots)\n"
           "  --frames N                quit after N frames\n"
           "  --seed N                  seed the random generator for a repeatable run\n"
           "  --data-dir DIR            keep the save and logs in DIR\n"
           "  --content DIR             read scenes, resources and settings from DIR\n"
           "  --input FILE              scripted pointer input: lines 'FRAME down|move|up X Y'\n"
           "  --record FILE             write every pointer event of the run to FILE (replay: --input)\n"
           "  --autoplay                the bot plays, through the pointer only\n"
           "  --levels N                with --autoplay: stop after N completed levels (default 1)\n"
           "  --screenshot FILE.png     render offscreen, write a PNG after the last frame, exit\n"
           "  --window WxH              window size in pixels (default 540x960, or what fits)\n"
           "  --scene NAME              start in content/scenes/NAME.json (default Startup, which\n"
           "                            loads Main; Main starts the game at once)\n"
           "  --profile                 print frame and phase costs at exit\n"
           "  --physics-debug           draw collider outlines\n"
           "  --remote-config-delay S   remote configuration is ready after S seconds (<0: never)\n"
           "  --social-fail             make the social SDK's start-up fail\n"
           "  --verbose                 print the analytics events too (also in analytics.jsonl)\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                r.error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--profile") {
            o.profile = true;
        } else if (a == "--physics-debug") {
            o.physicsDebug = true;
        } else if (a == "--social-fail") {
            o.socialFail = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--frames") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseNumber(v, n) || n < 0) {
                r.error = "--frames: '" + v + "' is not a whole number of frames";
                return r;
            }
            o.frames = n;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            std::uint64_t n = 0;
            if (!ParseNumber(v, n)) {
                r.error = "--seed: '" + v + "' is not a non-negative whole number";
                return r;
            }
            o.seed = n;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return r;
            if (o.dataDir.empty()) {
                r.error = "--data-dir: the directory name is empty";
                return r;
            }
        } else if (a == "--content") {
            if (!value(o.contentDir)) return r;
            if (o.contentDir.empty()) {
                r.error = "--content: the directory name is empty";
                return r;
            }
        } else if (a == "--input") {
            if (!value(o.inputFile)) return r;
        } else if (a == "--record") {
            if (!value(o.recordFile)) return r;
            if (o.recordFile.empty()) {
                r.error = "--record: the file name is empty";
                return r;
            }
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--levels") {
            if (!value(v)) return r;
            int n = 0;
            if (!ParseNumber(v, n) || n < 1) {
                r.error = "--levels: '" + v + "' is not a whole number of levels (1 or more)";
                return r;
            }
            o.levels = n;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return r;
        } else if (a == "--scene") {
            if (!value(o.scene)) return r;
            if (o.scene.empty() || o.scene.find_first_of("/\\.") != std::string::npos) {
                r.error = "--scene: '" + o.scene + "' is not a scene name";
                return r;
            }
        } else if (a == "--window") {
            if (!value(v)) return r;
            if (!ParseWindow(v, o.windowWidth, o.windowHeight)) {
                r.error = "--window: '" + v + "' is not a size like 540x960";
                return r;
            }
            o.windowGiven = true;
        } else if (a == "--remote-config-delay") {
            if (!value(v)) return r;
            float s = 0;
            if (!ParseNumber(v, s) || !std::isfinite(s)) {
                r.error = "--remote-config-delay: '" + v + "' is not a number of seconds";
                return r;
            }
            o.remoteConfigDelay = s;
        } else {
            r.error = "unknown option '" + a + "'";
            return r;
        }
    }
    if (o.levels && !o.autoplay) {
        r.error = "--levels counts the levels the bot plays: it needs --autoplay";
        return r;
    }
    if (o.autoplay && !o.inputFile.empty()) {
        r.error = "--autoplay and --input both drive the pointer: give one of them";
        return r;
    }
    if (!o.recordFile.empty() && !o.inputFile.empty() && o.recordFile == o.inputFile) {
        r.error = "--record: '" + o.recordFile + "' is also the --input file; it would be emptied before it is read";
        return r;
    }
    if (!o.screenshot.empty()) r.error = CheckScreenshot(o);
    return r;
}
