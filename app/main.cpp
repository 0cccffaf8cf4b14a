// The island program: parses the command line and runs the game. SDL.h renames main where the
// platform starts programs its own way (Android's activity calls SDL_main from its library).
// In a browser the page owns the loop: main mounts the save's folder and returns, and the
// page's animation frame runs one frame at a time.
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>

#include "engine/core/Log.h"
#include "engine/web/BrowserSave.h"

namespace {

// Where the page keeps its files: the content packed with it, the save in IndexedDB.
constexpr const char* kWebContentDir = "/content";
constexpr const char* kWebDataDir = "/save";

std::unique_ptr<GameApp> gApp;

void RunFrame() {
    if (gApp->RunOneFrame()) return;
    emscripten_cancel_main_loop();
    const int code = gApp->Shutdown();
    gApp.reset();
    engine::BrowserSave::CopyOnce();  // what closing the store wrote
    std::fprintf(stderr, "island: the game has ended (exit code %d)\n", code);
}

void StartInPage(Options options) {
    gApp = std::make_unique<GameApp>(std::move(options));
    int code = gApp->Validate();
    if (code == 0) code = gApp->Wire();
    if (code != 0) {
        engine::Log::Error("island: the game cannot start (exit code " + std::to_string(code) +
                           "); the reason is above");
        gApp.reset();
        return;
    }
    emscripten_set_main_loop(RunFrame, 0, false);  // 0: the animation frame's rate
}

}  // namespace
#endif

int main(int argc, char* argv[]) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "island: %s\n%s", parsed.error.c_str(), Usage().c_str());
        return 2;
    }
    const Options& o = parsed.options;
    if (o.help) {
        std::fputs(Usage().c_str(), stdout);
        return 0;
    }
    if (o.version) {
        std::printf("island %s\n", ISLAND_VERSION);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    Options web = o;
    if (web.contentDir.empty()) web.contentDir = kWebContentDir;
    if (web.dataDir.empty()) web.dataDir = kWebDataDir;
    const std::string dataDir = web.dataDir;
    engine::BrowserSave::Mount(dataDir, [web] { StartInPage(web); });
    return 0;
#else
    return GameApp(o).Run();
#endif
}
