// island-icons: cuts the game's icons from a screenshot of it (scripts/icons runs it).
//   island-icons SHOT.png LEFT TOP SIDE OUT.png:SIZE...
#include <charconv>
#include <cstdio>
#include <string>

#include "app/IconArt.h"

namespace {

bool Number(const std::string& text, int& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    int left = 0, top = 0, side = 0;
    if (argc < 6 || !Number(argv[2], left) || !Number(argv[3], top) || !Number(argv[4], side)) {
        std::fprintf(stderr, "usage: island-icons SHOT.png LEFT TOP SIDE OUT.png:SIZE...\n");
        return 2;
    }
    std::string error;
    engine::PixelImage shot = IconArt::Load(argv[1], &error);
    if (shot.width == 0) {
        std::fprintf(stderr, "island-icons: %s\n", error.c_str());
        return 1;
    }
    for (int i = 5; i < argc; ++i) {
        std::string out = argv[i];
        size_t colon = out.rfind(':');
        int size = 0;
        if (colon == std::string::npos || !Number(out.substr(colon + 1), size) || size <= 0) {
            std::fprintf(stderr, "island-icons: '%s' is not OUT.png:SIZE\n", out.c_str());
            return 2;
        }
        engine::PixelImage icon = IconArt::Cut(shot, left, top, side, size);
        if (icon.width == 0) {
            std::fprintf(stderr,
                         "island-icons: the square %d,%d size %d is not inside the %dx%d picture\n",
                         left, top, side, shot.width, shot.height);
            return 2;
        }
        if (!icon.WritePng(out.substr(0, colon), &error)) {
            std::fprintf(stderr, "island-icons: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
