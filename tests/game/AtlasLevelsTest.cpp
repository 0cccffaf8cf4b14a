// Level maps cut from an atlas picture: frames found in reading order (also against the
// picture's edges, and past stray marker pixels), the inside of a frame in the texture's row
// order, and the body and corner flags of the tiles under both corner rules.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/ui/SpriteTexture.h"
#include "game/base/A.h"
#include "game/leftovers/LevelTile.h"

namespace {

const Color kBorder = Color::magenta(), kEmpty = Color::white(), kBack{0.8f, 0.8f, 0.8f, 1};

// One character a pixel, the top row first: '#' the frame, '.' empty, ' ' background, and
// letters for tile colours.
Color ColorOf(char c) {
    static const std::map<char, Color> colours{{'#', kBorder},        {'.', kEmpty},
                                               {' ', kBack},          {'a', Color::red()},
                                               {'b', Color::green()}, {'c', Color::blue()}};
    return colours.at(c);
}

std::shared_ptr<engine::SpriteTexture> Picture(const std::vector<std::string>& rows) {
    const int h = int(rows.size()), w = int(rows[0].size());
    auto tex = engine::SpriteTexture::Create(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            tex->SetPixel(x, h - 1 - y, ColorOf(rows[size_t(y)][size_t(x)]));
    return tex;
}

// A block of pixels as characters again, the top row first.
std::vector<std::string> Rows(const std::vector<Color>& block, Vector2Int size) {
    std::vector<std::string> rows;
    for (int y = 0; y < size.y; ++y) {
        std::string row;
        for (int x = 0; x < size.x; ++x) {
            const Color c = block[size_t(A::TexGetIdx(x, y, size.x, size.y))];
            for (char k : std::string("#. abc"))
                if (ColorOf(k) == c) row += k;
        }
        rows.push_back(row);
    }
    return rows;
}

struct Found {
    bool found = false;
    Vector2Int size;
    std::vector<std::string> rows;
};

Found Level(const std::vector<std::string>& picture, int level) {
    Found f;
    f.size = {-7, -7};
    auto block = A::TexGetLevelColors(*Picture(picture), kBorder, level, f.size);
    f.found = block.has_value();
    if (block) f.rows = Rows(*block, f.size);
    return f;
}

TEST(AtlasLevels, MapsAreNumberedInReadingOrder) {
    const std::vector<std::string> atlas{
        "          ", " ####  ###", " #ab#  #c#", " #ba#  ###", " ####     ",
        "          ", "  #####   ", "  #...#   ", "  #####   ",
    };
    struct Case {
        int level;
        bool found;
        Vector2Int size;
        std::vector<std::string> rows;
    } cases[] = {
        {1, true, {2, 2}, {"ab", "ba"}}, {2, true, {1, 1}, {"c"}}, {3, true, {3, 1}, {"..."}},
        {4, false, {0, 0}, {}},          {0, false, {0, 0}, {}},
    };
    for (const Case& c : cases) {
        const Found f = Level(atlas, c.level);
        EXPECT_EQ(f.found, c.found) << "level " << c.level;
        EXPECT_EQ(f.size, c.size) << "level " << c.level;
        EXPECT_EQ(f.rows, c.rows) << "level " << c.level;
    }
}

TEST(AtlasLevels, AFrameOf12By10HoldsA10By8Block) {
    std::vector<std::string> atlas(10, "#" + std::string(10, '.') + "#");
    atlas.front() = atlas.back() = std::string(12, '#');
    atlas[3][4] = 'a';  // inside, row 2 from the top, column 3
    const Found f = Level(atlas, 1);
    ASSERT_TRUE(f.found);
    EXPECT_EQ(f.size, (Vector2Int{10, 8}));
    ASSERT_EQ(f.rows.size(), 8u);
    EXPECT_EQ(f.rows[2], "...a......");
    EXPECT_EQ(f.rows[0], "..........");
}

// Frames drawn right against the picture's edges, and marker pixels that frame nothing.
TEST(AtlasLevels, FramesTouchingThePicturesEdgesAreFound) {
    struct Case {
        const char* what;
        std::vector<std::string> atlas;
        int level;
        std::vector<std::string> rows;
    } cases[] = {
        {"the top-left corner", {"####  ", "#ab#  ", "####  ", "      "}, 1, {"ab"}},
        {"the bottom-right corner", {"      ", "  ####", "  #ab#", "  ####"}, 1, {"ab"}},
        {"the whole picture", {"###", "#c#", "###"}, 1, {"c"}},
        {"two on the top edge", {"### ###", "#a# #b#", "### ###"}, 2, {"b"}},
        {"a stray marker pixel before the frame",
         {"      ", "#  ###", "   #a#", "   ###"},
         1,
         {"a"}},
        {"a marker line that frames nothing",
         {"####  ", "      ", " #### ", " #bc# ", " #### "},
         1,
         {"bc"}},
        {"an empty frame", {"##   ", "##   ", "     ", "###  ", "#a#  ", "###  "}, 2, {"a"}},
    };
    for (const Case& c : cases) {
        const Found f = Level(c.atlas, c.level);
        ASSERT_TRUE(f.found) << c.what;
        EXPECT_EQ(f.rows, c.rows) << c.what;
    }
    // The empty frame counts as a map of no tiles.
    const Found empty = Level({"##", "##"}, 1);
    EXPECT_TRUE(empty.found);
    EXPECT_EQ(empty.size, (Vector2Int{0, 0}));
    EXPECT_FALSE(Level({"#"}, 1).found) << "one pixel frames nothing";
}

TEST(AtlasLevels, RunsStopAtTheBlocksEdgesAndAtAnotherColour) {
    // 4 x 3, the top row first: "aab.", "a...", "a..b".
    const std::vector<Color> block = {
        ColorOf('a'), ColorOf('.'), ColorOf('.'), ColorOf('b'),  // bottom row
        ColorOf('a'), ColorOf('.'), ColorOf('.'), ColorOf('.'),
        ColorOf('a'), ColorOf('a'), ColorOf('b'), ColorOf('.'),  // top row
    };
    EXPECT_EQ(A::TexGetIdx(0, 0, 4, 3), 8);
    EXPECT_EQ(A::TexGetIdx(3, 2, 4, 3), 3);
    EXPECT_EQ(A::TexGetRectSize(0, 0, 4, 3, block), (Vector2Int{2, 3}));
    EXPECT_EQ(A::TexGetRectSize(3, 2, 4, 3, block), (Vector2Int{1, 1}));
    EXPECT_EQ(A::TexGetRectSize(1, 1, 4, 3, block), (Vector2Int{3, 2}));
}

// Tiles as text: "x,y:" then B for the body and the corners LF RF RB LB that are set.
std::vector<std::string> TileText(const std::vector<std::string>& map, bool isCorner) {
    const int h = int(map.size()), w = int(map[0].size());
    std::vector<Color> block(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            block[size_t(A::TexGetIdx(x, y, w, h))] = ColorOf(map[size_t(y)][size_t(x)]);
    std::vector<std::string> out;
    static const char* kNames[] = {"B", "LF", "RF", "RB", "LB"};
    for (const LevelTile& t : A::TexGetTiles(block, {w, h}, kEmpty, isCorner)) {
        std::string s = std::to_string(t.pos.x) + "," + std::to_string(t.pos.y) + ":";
        for (int k = 0; k < 5; ++k)
            if (t.actives[size_t(k)]) s += std::string(" ") + kNames[k];
        out.push_back(s);
    }
    return out;
}

TEST(AtlasLevels, TilesTakeTheirCornersFromTheirNeighbours) {
    using Tiles = std::vector<std::string>;
    struct Case {
        const char* what;
        std::vector<std::string> map;
        bool isCorner;
        Tiles tiles;
    } cases[] = {
        {"one filled pixel, square rule: no neighbour gets a tile",
         {"...", ".a.", "..."},
         false,
         {"1,1: B"}},
        {"one filled pixel, round rule", {"...", ".a.", "..."}, true, {"1,1: B"}},
        {"a one-tile map: the outside is empty", {"a"}, true, {"0,0: B"}},
        {"a one-tile map, square rule", {"a"}, false, {"0,0: B"}},
        {"an empty one-tile map", {"."}, true, {}},
        {"a pair side by side joins on the shared side",
         {"ab"},
         true,
         {"0,0: B RF RB", "1,0: B LF LB"}},
        // Filled at (-1, 0) and (0, +1) of the empty (1, 0): its corner LF closes the notch.
        {"an empty corner between two sides, round rule",
         {"a.", ".b"},
         true,
         {"0,0: B RF", "1,0: LF", "0,1: RB", "1,1: B LB"}},
        {"the same, square rule: the diagonal is empty, so no notch",
         {"a.", ".b"},
         false,
         {"0,0: B", "1,1: B"}},
        {"an L: the square rule fills the notch once the diagonal is filled too",
         {"ab", ".a"},
         false,
         {"0,0: B RF RB", "1,0: B LF RF LB", "0,1: RB", "1,1: B RB LB"}},
        {"rows from the top down, left to right",
         {"a.a", "...", "a.."},
         true,
         {"0,0: B", "2,0: B", "0,2: B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(TileText(c.map, c.isCorner), c.tiles) << c.what;

    const std::vector<Color> tooFew(3, ColorOf('a'));
    EXPECT_TRUE(A::TexGetTiles(tooFew, {2, 2}, kEmpty, true).empty())
        << "a block smaller than its size";
}

}  // namespace
