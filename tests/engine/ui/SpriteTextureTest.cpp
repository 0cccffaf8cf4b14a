// A sprite texture is uploaded again only when its pixels changed: a component that sets the
// same colour every frame must not keep a still screen redrawing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/ui/SpriteTexture.h"

using namespace engine;

TEST(SpriteTexture, ApplyMarksAChangeOnlyWhenAPixelChanged) {
    struct Case {
        const char* what;
        std::function<void(SpriteTexture&)> set;
        bool changes;
    };
    const Color red(1, 0, 0, 1), green(0, 1, 0, 1);
    const std::vector<Case> cases = {
        {"nothing set", [](SpriteTexture&) {}, false},
        {"a pixel to its own colour", [&](SpriteTexture& t) { t.SetPixel(1, 0, red); }, false},
        {"a pixel to a new colour", [&](SpriteTexture& t) { t.SetPixel(1, 0, green); }, true},
        {"a pixel outside", [&](SpriteTexture& t) { t.SetPixel(5, 0, green); }, false},
        {"all pixels as they are",
         [&](SpriteTexture& t) {
             t.SetPixels({red, red});
         },
         false},
        {"all pixels, one new",
         [&](SpriteTexture& t) {
             t.SetPixels({red, green});
         },
         true},
        {"a change set back before Apply",
         [&](SpriteTexture& t) {
             t.SetPixel(0, 0, green);
             t.SetPixel(0, 0, red);
         },
         true},  // conservative: it was touched
    };
    for (const Case& c : cases) {
        auto t = SpriteTexture::Create(2, 1, red);
        const auto before = t->version();
        c.set(*t);
        t->Apply();
        EXPECT_EQ(t->version() != before, c.changes) << c.what;
        const auto after = t->version();
        t->Apply();
        EXPECT_EQ(t->version(), after) << c.what << ": a second Apply with nothing set";
    }
}
