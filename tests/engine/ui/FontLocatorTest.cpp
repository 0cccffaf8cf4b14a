// Fonts come from the content's fonts/ first (how a phone build brings them), then from the
// fonts installed on the system, found through fontconfig by file name.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Assets.h"
#include "engine/ui/FontCache.h"
#include "engine/ui/FontLocator.h"
#include "tests/support/TempDir.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class FontLocatorTest : public ::testing::Test {
protected:
    void TearDown() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }
    TempDir dir;
};

}  // namespace

TEST_F(FontLocatorTest, TheContentsFontComesBeforeTheInstalledOne) {
    Assets::SetContentRoot(dir.path().string());
    std::vector<std::string> places = FontLocator::Places("DejaVuSans-Bold");
    ASSERT_EQ(places.size(), 2u) << "fonts-dejavu-core is a dependency of the game";
    EXPECT_EQ(places[0], (dir / "fonts/DejaVuSans-Bold.ttf").string());
    EXPECT_EQ(fs::path(places[1]).filename(), "DejaVuSans-Bold.ttf");
    EXPECT_TRUE(fs::exists(places[1])) << places[1];
    EXPECT_EQ(FontLocator::Places("NoSuchFace").size(), 1u)
        << "only the content's place for a face nobody has";
}

// A face only the content has is drawn with it, not with the house face that stands in for
// missing ones: a monospaced copy makes narrow letters as wide as broad ones.
TEST_F(FontLocatorTest, AFaceShippedWithTheContentIsUsed) {
    std::vector<std::string> mono = FontLocator::Places("DejaVuSansMono");
    ASSERT_EQ(mono.size(), 2u);
    fs::create_directories(dir / "fonts");
    fs::copy_file(mono[1], dir / "fonts/ShipFace.ttf");
    Assets::SetContentRoot(dir.path().string());
    FontCache fonts;
    float narrow = fonts.Measure("ShipFace", false, 20, "iiii").x;
    float broad = fonts.Measure("ShipFace", false, 20, "WWWW").x;
    EXPECT_GT(narrow, 0);
    EXPECT_FLOAT_EQ(narrow, broad);
    EXPECT_LT(fonts.Measure("DejaVuSans", false, 20, "iiii").x, narrow)
        << "the house face is proportional";
}
