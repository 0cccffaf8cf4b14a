// The island program: parses the command line and runs the game. SDL.h renames main where the
// platform starts programs its own way (Android's activity calls SDL_main from its library).
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "app/Options.h"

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
    return GameApp(o).Run();
}
