#include <gtest/gtest.h>

#include <cstdint>

#include "app/IconArt.h"
#include "tests/support/TempDir.h"

using engine::PixelImage;

namespace {

// Top half red, bottom half blue, opaque.
PixelImage TwoBands(int w, int h) {
    PixelImage p;
    p.width = w;
    p.height = h;
    p.rgba.resize(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = &p.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            px[0] = y < h / 2 ? 255 : 0;
            px[1] = 0;
            px[2] = y < h / 2 ? 0 : 255;
            px[3] = 255;
        }
    return p;
}

const std::uint8_t* At(const PixelImage& p, int x, int y) {
    return &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
}

}  // namespace

TEST(IconArtTest, ACutIsTheSquareScaledWithClearRoundedCorners) {
    PixelImage shot = TwoBands(300, 200);
    PixelImage icon = IconArt::Cut(shot, 100, 0, 200, 32);
    ASSERT_EQ(icon.width, 32);
    ASSERT_EQ(icon.height, 32);
    EXPECT_EQ(At(icon, 16, 4)[0], 255) << "the top of the square stays on top";
    EXPECT_EQ(At(icon, 16, 27)[2], 255);
    EXPECT_EQ(At(icon, 16, 16)[3], 255);
    for (auto [x, y] : {std::pair{0, 0}, {31, 0}, {0, 31}, {31, 31}})
        EXPECT_EQ(At(icon, x, y)[3], 0) << x << "," << y;
    EXPECT_EQ(At(icon, 0, 16)[3], 255) << "the middle of an edge is not rounded off";
}

TEST(IconArtTest, ASquareOutsideThePictureGivesNothing) {
    PixelImage shot = TwoBands(100, 100);
    struct Case {
        int left, top, side;
    };
    for (const Case& c : {Case{-1, 0, 50}, Case{60, 0, 50}, Case{0, 51, 50}, Case{0, 0, 0}})
        EXPECT_EQ(IconArt::Cut(shot, c.left, c.top, c.side, 16).width, 0)
            << c.left << "," << c.top << "," << c.side;
}

TEST(IconArtTest, APictureReadsBackTopRowFirst) {
    TempDir dir;
    PixelImage shot = TwoBands(8, 6);
    std::string error;
    ASSERT_TRUE(shot.WritePng((dir / "shot.png").string(), &error)) << error;
    PixelImage back = IconArt::Load(dir / "shot.png", &error);
    ASSERT_EQ(back.width, 8) << error;
    EXPECT_EQ(back.rgba, shot.rgba);
    EXPECT_EQ(IconArt::Load(dir / "missing.png", &error).width, 0);
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}
