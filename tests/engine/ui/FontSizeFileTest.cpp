// The list of font sizes a run leaves for the next start: written whole, read back, and only a
// cache, so a bad line is skipped with a warning that names the file and the line.
#include <gtest/gtest.h>

#include <imgui.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontSizeFile.h"
#include "tests/support/TempDir.h"

namespace engine {
namespace {

std::vector<std::string> WarningsWhile(const std::function<void()>& f) {
    std::vector<std::string> warnings;
    int h = Log::AddListener([&](const LogMessage& m) {
        if (m.type == LogType::Warning) warnings.push_back(m.text);
    });
    Log::SetEcho(false);
    f();
    Log::RemoveListener(h);
    Log::SetEcho(true);
    return warnings;
}

TEST(FontSizeFileTest, WhatIsWrittenIsReadBack) {
    TempDir dir;
    const auto file = dir / FontSizeFile::kName;
    const std::vector<FontCache::Want> wants = {
        {"DejaVuSans-Bold", 26, FontCache::kBasic | FontCache::kSymbols},
        {"DejaVuSans", 13, FontCache::kAllBlocks},
        {"DejaVuSans-Bold", 96, FontCache::kBasic}};
    std::string error;
    ASSERT_TRUE(FontSizeFile::Write(file, wants, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "font-sizes.txt.new"));
    std::vector<FontCache::Want> read;
    EXPECT_TRUE(WarningsWhile([&] { read = FontSizeFile::Read(file); }).empty());
    EXPECT_EQ(read, wants);
    EXPECT_TRUE(FontSizeFile::Read(dir / "none.txt").empty());  // no file: nothing, quietly
    EXPECT_FALSE(FontSizeFile::Write(dir / "no-such-folder" / "f.txt", wants, &error));
    EXPECT_NE(error.find("no-such-folder"), std::string::npos);
}

TEST(FontSizeFileTest, ABadLineIsSkippedWithAWarningNamingTheFileAndTheLine) {
    TempDir dir;
    const auto file = dir / FontSizeFile::kName;
    std::ofstream(file) << "DejaVuSans-Bold 20 1\n"
                        << "../../etc/passwd 20 1\n"  // 2: not a face's file name
                        << "DejaVuSans 0 1\n"         // 3: no such size
                        << "DejaVuSans 500 1\n"       // 4
                        << "DejaVuSans 20 0\n"        // 5: no blocks
                        << "DejaVuSans 20 99\n"       // 6: blocks that do not exist
                        << "DejaVuSans 20\n"          // 7: a field short
                        << "DejaVuSans 20 1 extra\n"  // 8: one too many
                        << "\n"
                        << "DejaVuSans 21 5\n";
    std::vector<FontCache::Want> read;
    const auto warnings = WarningsWhile([&] { read = FontSizeFile::Read(file); });
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1], (FontCache::Want{"DejaVuSans", 21, 5}));
    ASSERT_EQ(warnings.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        EXPECT_NE(warnings[size_t(i)].find(file.string()), std::string::npos);
        EXPECT_NE(warnings[size_t(i)].find("line " + std::to_string(i + 2)), std::string::npos)
            << warnings[size_t(i)];
    }
}

// What a run asked for comes back as the list, and baking the list again at the next start
// leaves nothing for that run's frames to bake; a size the run never asked for falls out.
TEST(FontSizeFileTest, TheCachesSizesAreWhatPrebakeTakes) {
    FontCache& fonts = FontCache::Shared();
    fonts.Prebake({{"DejaVuSans", 19, FontCache::kBasic | FontCache::kGreek},
                   {"DejaVuSans", 21, FontCache::kBasic}});
    auto listed = [&](int size) {
        for (const FontCache::Want& w : fonts.baked())
            if (w.face == "DejaVuSans" && w.size == size) return true;
        return false;
    };
    EXPECT_FALSE(listed(19));
    const auto version = fonts.version();
    ImFont* font = fonts.Get("DejaVuSans", false, 19, "\xCE\xA9");  // Ω
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(fonts.version(), version) << "baked already";
    EXPECT_NE(font->FindGlyphNoFallback(0x03A9), nullptr);
    EXPECT_TRUE(listed(19));
    EXPECT_FALSE(listed(21));
}

}  // namespace
}  // namespace engine
