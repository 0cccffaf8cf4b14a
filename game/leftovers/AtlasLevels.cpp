// A's level-map operations (declared in game/base/A.h): maps are rectangles framed by a
// one-pixel border of a marker colour in one atlas picture, numbered in reading order; each
// inner pixel is a tile, empty or filled, whose corners follow from its neighbours.
#include <array>

#include "engine/ui/SpriteTexture.h"
#include "game/base/A.h"
#include "game/leftovers/LevelTile.h"

Vector2Int A::TexGetRectSize(int x, int y, int w, int h, const std::vector<Color>& colors) {
    const Color c = colors[size_t(TexGetIdx(x, y, w, h))];
    int width = 1, height = 1;
    while (x + width < w && colors[size_t(TexGetIdx(x + width, y, w, h))] == c) ++width;
    while (y + height < h && colors[size_t(TexGetIdx(x, y + height, w, h))] == c) ++height;
    return {width, height};
}

std::optional<std::vector<Color>> A::TexGetLevelColors(const engine::SpriteTexture& tex,
                                                       Color borderCol, int level,
                                                       Vector2Int& size) {
    const int W = tex.width(), H = tex.height();
    const std::vector<Color>& pixels = tex.pixels();
    size = {0, 0};
    if (W <= 0 || pixels.size() < size_t(W) * size_t(H)) return std::nullopt;
    auto border = [&](int x, int y) { return pixels[size_t(TexGetIdx(x, y, W, H))] == borderCol; };
    int count = 0;
    // From the top row: a frame drawn against the picture's top edge is a map like any other.
    int y = 0;
    while (y < H) {
        int rowHeight = 0;  // of the row's first frame: the row of frames ends below it
        for (int x = 0; x < W;) {
            if (!border(x, y)) {
                ++x;
                continue;
            }
            const Vector2Int r = TexGetRectSize(x, y, W, H, pixels);
            // A run one pixel thin is the side or the foot of a frame whose top lies elsewhere
            // (or a stray pixel), not the top-left corner of one.
            if (r.x < 2 || r.y < 2) {
                ++x;
                continue;
            }
            if (rowHeight == 0) rowHeight = r.y;
            if (++count == level) {
                size = {r.x - 2, r.y - 2};
                std::vector<Color> inside(size_t(size.x) * size_t(size.y));
                for (int j = 0; j < size.y; ++j)
                    for (int i = 0; i < size.x; ++i)
                        inside[size_t(TexGetIdx(i, j, size.x, size.y))] =
                            pixels[size_t(TexGetIdx(x + 1 + i, y + 1 + j, W, H))];
                return inside;
            }
            x += r.x + 1;  // frames in a row stand at least one pixel apart
        }
        y += rowHeight == 0 ? 1 : rowHeight + 1;
    }
    return std::nullopt;
}

std::vector<LevelTile> A::TexGetTiles(const std::vector<Color>& colors, Vector2Int size,
                                      Color emptyCol, bool isCorner) {
    const int w = size.x, h = size.y;
    std::vector<LevelTile> tiles;
    if (w <= 0 || h <= 0 || colors.size() < size_t(w) * size_t(h)) return tiles;
    auto filled = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w && y < h &&
               !(colors[size_t(TexGetIdx(x, y, w, h))] == emptyCol);
    };
    // Around a tile, y down: each corner takes a side, the diagonal between, and the next side.
    static constexpr std::array<Vector2Int, 8> kRing{
        {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}}};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::array<bool, 5> actives{};
            const bool body = filled(x, y);
            actives[0] = body;
            for (int c = 0; c < 4; ++c) {
                auto at = [&](int k) {
                    const Vector2Int o = kRing[size_t(k % 8)];
                    return filled(x + o.x, y + o.y);
                };
                const bool s = at(2 * c), d = at(2 * c + 1), n = at(2 * c + 2);
                // Rounded corners close over a filled neighbour; a bare corner between two
                // filled sides is filled in.
                if (isCorner)
                    actives[size_t(1 + c)] = body ? (s || d || n) : (s && n);
                else
                    actives[size_t(1 + c)] = body ? (s || n) : (s && d && n);
            }
            bool any = false;
            for (bool a : actives) any = any || a;
            if (any) tiles.emplace_back(Vector2Int{x, y}, actives);
        }
    }
    return tiles;
}
