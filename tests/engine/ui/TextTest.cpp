// Text measuring without GL, the DejaVu faces and the built-in fallback font.
#include <gtest/gtest.h>

#include <imgui.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/TextLayout.h"

namespace uitest {
namespace {

// Checks text widths, line breaking and font lookup mostly by ratio and order, such as double the
// size giving double the width, so few results depend on a face's exact metrics. The tests that
// use FontCache directly share the one instance from FontCache::Shared(), so baked fonts carry
// over between them, and a test that changes the font directory has to put it back.
TEST_F(UiTest, TextMeasuresWithoutGl) {
    GameObject* canvas = MakeCanvas();
    auto* t = MakeElement("Label", canvas, {0, 0}, {300, 100})->AddComponent<Text>();
    t->fontSize = 40;
    t->text = "Gold";
    float w4 = t->preferredWidth();
    t->text = "GoldGold";
    float w8 = t->preferredWidth();
    EXPECT_GT(w4, 40);
    EXPECT_NEAR(w8, 2 * w4, 1.0f);
    t->fontSize = 80;
    EXPECT_NEAR(t->preferredWidth(), 2 * w8, 2.0f);  // sizes scale the width

    // Wrapped at the rectangle's width: more lines, each a font size tall.
    t->fontSize = 40;
    t->text = "a long line of words that cannot fit in three hundred units";
    EXPECT_GT(t->preferredWidth(), 300);
    float lines = t->preferredHeight() / 40;
    EXPECT_GE(lines, 3);
    EXPECT_EQ(lines, std::floor(lines));
    t->wrap = false;
    EXPECT_FLOAT_EQ(t->preferredHeight(), 40);
}

TEST(TextLayoutTest, BreaksAtNewlinesAndWrapsWords) {
    FontCache& fonts = FontCache::Shared();
    ImFont* font = fonts.Get(FontCache::kHouseFace, true, 20);
    ASSERT_NE(font, nullptr);
    // A width of 0 turns wrapping off, so only newlines split; the one at the end opens a third,
    // empty line.
    auto hard = TextLayout::Lines(font, 20, "one\ntwo\n", 0);
    ASSERT_EQ(hard.size(), 3u);
    EXPECT_EQ(hard[0].text, "one");
    EXPECT_EQ(hard[1].text, "two");
    EXPECT_EQ(hard[2].text, "");

    float wordW = TextLayout::Width(font, 20, "coins");
    // One and a half words of room holds one word but not two, so each line gets one, and its
    // width leaves out the space at the break.
    auto wrapped = TextLayout::Lines(font, 20, "coins coins coins", wordW * 1.5f);
    ASSERT_EQ(wrapped.size(), 3u);
    for (const auto& l : wrapped) {
        EXPECT_EQ(l.text, "coins");
        EXPECT_NEAR(l.width, wordW, 0.01f);
    }
    // A word longer than the width is broken rather than lost.
    auto broken = TextLayout::Lines(font, 20, "WWWWWWWW", TextLayout::Width(font, 20, "WWW"));
    // Joining the pieces again shows that no letter was dropped or doubled at a break.
    std::string joined;
    for (const auto& l : broken) joined += l.text;
    EXPECT_GE(broken.size(), 2u);
    EXPECT_EQ(joined, "WWWWWWWW");
    // Empty text gives no lines at all, unlike the empty line after a final newline.
    EXPECT_TRUE(TextLayout::Lines(font, 20, "", 100).empty());
}

TEST(FontCacheTest, BoldAndRegularAreDifferentFaces) {
    FontCache& fonts = FontCache::Shared();
    float bold = fonts.Measure("DejaVuSans", true, 30, "Shipwright").x;
    float regular = fonts.Measure("DejaVuSans", false, 30, "Shipwright").x;
    EXPECT_GT(bold, regular);
    EXPECT_FALSE(fonts.usingBuiltinFont("DejaVuSans", true));
    // A face name that is not a plain file name falls back to the house face.
    EXPECT_FLOAT_EQ(fonts.Measure("../../etc/passwd", true, 30, "Shipwright").x, bold);
    // The same width as bold shows that an unknown face keeps the requested weight when it falls
    // back.
    EXPECT_FLOAT_EQ(fonts.Measure("NoSuchFace", true, 30, "Shipwright").x, bold);
}

// Typed names and the screens' symbols are drawn, not replaced; anything else shows U+FFFD.
TEST(FontCacheTest, TheBakedRangesCoverNamesAndSymbolsAndTheRestShowsTheReplacementMark) {
    ImFont* font = FontCache::Shared().Get(FontCache::kHouseFace, true, 40);
    ASSERT_NE(font, nullptr);
    ASSERT_FALSE(FontCache::Shared().usingBuiltinFont(FontCache::kHouseFace, true));
    struct Case {
        ImWchar c;
        const char* what;
    };
    const Case baked[] = {
        {0x0141, "L with stroke (Lukasz)"}, {0x0159, "r with caron"}, {0x03A9, "Greek Omega"},
        {0x0416, "Cyrillic Zhe"},           {0x2605, "black star"},   {0x00E9, "e acute"},
        {0xFFFD, "replacement mark"}};
    for (const Case& k : baked) EXPECT_NE(font->FindGlyphNoFallback(k.c), nullptr) << k.what;
    EXPECT_EQ(font->FindGlyphNoFallback(0x4E2D), nullptr) << "CJK is not baked";
    EXPECT_EQ(font->FallbackChar, 0xFFFD);
    EXPECT_EQ(font->FindGlyph(0x4E2D), font->FindGlyph(0xFFFD));
}

TEST(FontCacheTest, AMissingFontFileFallsBackToTheBuiltInFontWithOneErrorNamingTheFolder) {
    FontCache& fonts = FontCache::Shared();
    std::vector<std::string> warnings;
    int h = Log::AddListener([&](const LogMessage& m) {
        if (m.type == LogType::Error) warnings.push_back(m.text);
    });
    Log::SetEcho(false);
    fonts.SetDirectory("/nonexistent-font-dir");
    float w = fonts.Measure(FontCache::kHouseFace, true, 26, "Fallback").x;
    fonts.Measure(FontCache::kHouseFace, false, 40, "Fallback again");
    fonts.Measure(FontCache::kHouseFace, true, 13, "and again");
    EXPECT_GT(w, 0);
    EXPECT_TRUE(fonts.usingBuiltinFont(FontCache::kHouseFace, true));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("DejaVuSans-Bold.ttf"), std::string::npos);
    EXPECT_NE(warnings[0].find("/nonexistent-font-dir"), std::string::npos);
    EXPECT_NE(warnings[0].find("fonts-dejavu-core"), std::string::npos);
    Log::RemoveListener(h);
    Log::SetEcho(true);
    fonts.SetDirectory("");  // back to the content and the installed fonts
    EXPECT_FALSE(fonts.usingBuiltinFont(FontCache::kHouseFace, true));
}

TEST(FontCacheTest, SizesAreBakedOnceAndQuantised) {
    EXPECT_EQ(FontCache::QuantizeSize(13.4f), 13);
    EXPECT_EQ(FontCache::QuantizeSize(61), 60);
    EXPECT_EQ(FontCache::QuantizeSize(1000), 128);
    FontCache& fonts = FontCache::Shared();
    ImFont* a = fonts.Get(FontCache::kHouseFace, true, 33.2f);
    // Read after the first Get, which may itself bake; 33.2 and 32.8 then land on the same size
    // and share one font.
    auto v = fonts.version();
    EXPECT_EQ(fonts.Get(FontCache::kHouseFace, true, 32.8f), a);
    EXPECT_EQ(fonts.version(), v);  // no second bake
}

// A size asked for late (a label growing in, a new screen) must not rasterize what was baked
// before: every bake builds one new atlas, and the fonts already baked keep their glyphs where
// they were.
TEST(FontCacheTest, ANewSizeLeavesTheAtlasesBakedBeforeAsTheyWere) {
    FontCache& fonts = FontCache::Shared();
    ImFont* first = fonts.Get(FontCache::kHouseFace, true, 23);
    ASSERT_NE(first, nullptr);
    const ImFontAtlas* atlas = first->ContainerAtlas;
    const ImFontGlyph before = *first->FindGlyph('Q');
    const int height = atlas->TexHeight;
    const auto builds = fonts.atlasBuilds();
    const size_t pages = fonts.pages().size();

    for (float px : {7.0f, 11.0f, 19.0f, 29.0f, 44.0f, 96.0f})
        fonts.Request(FontCache::kHouseFace, true, px);
    EXPECT_TRUE(fonts.RebuildIfNeeded());
    ImFont* late = fonts.Get(FontCache::kHouseFace, false, 27);
    ASSERT_NE(late, nullptr);

    EXPECT_GT(fonts.pages().size(), pages);
    EXPECT_EQ(fonts.atlasBuilds() - builds,
              fonts.pages().size() - pages);  // one build per new atlas
    EXPECT_NE(late->ContainerAtlas, atlas);
    const ImFontGlyph* after = first->FindGlyph('Q');
    EXPECT_EQ(first->ContainerAtlas, atlas);
    EXPECT_EQ(atlas->TexHeight, height);
    EXPECT_EQ(after->U0, before.U0);
    EXPECT_EQ(after->V0, before.V0);
    EXPECT_EQ(after->U1, before.U1);
    EXPECT_EQ(after->V1, before.V1);
}

// A size is baked with the blocks its texts use; the rest of the characters cost nothing.
TEST(FontCacheTest, TextNeedsTheBlocksOfItsCharacters) {
    using F = FontCache;
    struct Case {
        const char* text;
        std::uint32_t blocks;
    };
    const Case cases[] = {
        {"", F::kBasic},
        {"Shipwright 42!", F::kBasic},
        {"\xC5\x81ukasz", F::kBasic | F::kLatin},                 // Łukasz
        {"caf\xC3\xA9", F::kBasic | F::kLatin},                   // café
        {"\xCE\xA9", F::kBasic | F::kGreek},                      // Ω
        {"\xD0\x96\xD1\x83\xD0\xBA", F::kBasic | F::kCyrillic},   // Жук
        {"chop \xE2\x80\xA2 sell", F::kBasic | F::kSymbols},      // •
        {"\xE2\x98\x85 \xE2\x9C\x93", F::kBasic | F::kSymbols},   // ★ ✓
        {"\xE2\x82\xAC 5", F::kBasic | F::kSymbols},              // €
        {"\xE4\xB8\xAD", F::kBasic},                              // CJK: drawn as U+FFFD
        {"\xF0\x9F\x98\x80", F::kBasic},                          // an emoji, four bytes
        {"\xC3", F::kBasic},                                      // cut short
        {"\xFF\xFE", F::kBasic},                                  // not UTF-8
        {"\xD0\x96\xCE\xA9\xC3\xA9\xE2\x98\x85", F::kAllBlocks},  // one of each
    };
    for (const Case& c : cases) EXPECT_EQ(F::BlocksOf(c.text), c.blocks) << c.text;
}

// Cyrillic typed into a name at a size baked for plain text: that size is baked again with it
// (on a page of its own, the old page's texture freed), and measuring is exact either way.
TEST(FontCacheTest, ASizeMeetingANewBlockIsBakedAgainWithIt) {
    FontCache& fonts = FontCache::Shared();
    const char* zhuk = "\xD0\x96\xD1\x83\xD0\xBA";
    ImFont* plain = fonts.Get(FontCache::kHouseFace, false, 47, "Ship");
    ASSERT_NE(plain, nullptr);
    ASSERT_FALSE(fonts.usingBuiltinFont(FontCache::kHouseFace, false));
    EXPECT_NE(plain->FindGlyphNoFallback('S'), nullptr);
    EXPECT_EQ(plain->FindGlyphNoFallback(0x0416), nullptr);  // Ж: not asked for, not baked
    EXPECT_NE(plain->FindGlyphNoFallback(0xFFFD), nullptr);
    EXPECT_EQ(fonts.Get(FontCache::kHouseFace, false, 47, "Shipwright"), plain);

    auto hasPage = [&](const ImFontAtlas* a) {
        for (const FontCache::Page& p : fonts.pages())
            if (p.atlas == a) return true;
        return false;
    };
    const bool plainOnPage = hasPage(plain->ContainerAtlas);
    const float measured = fonts.Measure(FontCache::kHouseFace, false, 47, zhuk).x;
    ImFont* both = fonts.Get(FontCache::kHouseFace, false, 47, zhuk);
    ASSERT_NE(both, plain);
    EXPECT_NE(both->FindGlyphNoFallback(0x0416), nullptr);
    EXPECT_NE(both->FindGlyphNoFallback('S'), nullptr);  // what it had is kept
    EXPECT_EQ(fonts.Get(FontCache::kHouseFace, false, 47, "Ship"), both);
    if (plainOnPage) {
        EXPECT_FALSE(hasPage(plain->ContainerAtlas));
    }

    // The width is the letters' own, not three replacement marks.
    ImFont* full = fonts.Get(FontCache::kHouseFace, false, 47);
    EXPECT_FLOAT_EQ(measured, TextLayout::Width(full, 47, zhuk));
    EXPECT_NE(measured, 3 * full->FindGlyph(0xFFFD)->AdvanceX);
}

// Text on screen asks for its blocks before the frame, so the frame draws it with them.
TEST_F(UiTest, AFrameBakesTheBlocksItsTextsUse) {
    GameObject* canvas = MakeCanvas();
    auto* t = MakeElement("Name", canvas, {0, 0}, {800, 120})->AddComponent<Text>();
    t->fontSize = 45;
    t->text = "\xCE\xA9 and \xD0\x96";  // Ω and Ж
    Frame();
    FontCache& fonts = FontCache::Shared();
    const auto version = fonts.version();
    ImFont* font = fonts.Get(t->font, t->bold, 45, t->text);  // the canvas is at 1 px a unit
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->FindGlyphNoFallback(0x03A9), nullptr);
    EXPECT_NE(font->FindGlyphNoFallback(0x0416), nullptr);
    EXPECT_EQ(fonts.version(), version);
}

}  // namespace
}  // namespace uitest
