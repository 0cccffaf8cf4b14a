// Textures from PNG pictures in content: pixels bottom row first with the colours "#RRGGBB"
// reads, the filter, and one error naming the file and the field for each kind of bad file.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Assets.h"
#include "engine/core/CoreTypes.h"
#include "engine/core/Log.h"
#include "engine/core/ValueCodec.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/TextureAsset.h"
#include "engine/ui/UiTypes.h"
#include "tests/support/TempDir.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

class TextureAssetTest : public ::testing::Test {
protected:
    TextureAssetTest() {
        RegisterCoreTypes();
        RegisterUiTypes();
        std::filesystem::create_directories(root_ / "resources" / "Maps");
        Assets::SetContentRoot(root_.path().string());
        Log::SetEcho(false);
    }
    ~TextureAssetTest() override {
        Log::SetEcho(true);
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content");
    }
    std::filesystem::path Res(const std::string& name) const {
        return root_ / "resources" / "Maps" / name;
    }
    void Json(const std::string& name, const std::string& text) const {
        std::ofstream(Res(name + ".json")) << text;
    }
    // 3 x 2, the top row first: red, green, blue over magenta, white, half-transparent grey.
    void WritePicture(const std::string& name) const {
        PixelImage img;
        img.width = 3;
        img.height = 2;
        img.rgba = {255, 0, 0,   255, 0,   255, 0,   255, 0,   0,   255, 255,
                    255, 0, 255, 255, 255, 255, 255, 255, 128, 128, 128, 128};
        ASSERT_TRUE(img.WritePng(Res(name).string()));
    }

    TempDir root_;
};

TEST_F(TextureAssetTest, ThePicturesRowsComeBottomFirstInTheColoursContentReads) {
    WritePicture("Atlas.png");
    Json("Atlas", R"({"type": "Texture", "image": "Atlas.png", "filterMode": "Point"})");
    std::shared_ptr<SpriteTexture> tex = Assets::LoadShared<SpriteTexture>("Maps/Atlas");
    ASSERT_NE(tex, nullptr) << Assets::lastError().message;
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    EXPECT_EQ(tex->filterMode, FilterMode::Point);
    auto parsed = [](const char* hex) {
        Color c;
        ReadContext ctx;
        EXPECT_TRUE(ReadValue(nlohmann::json(hex), c, ctx)) << hex;
        return c;
    };
    EXPECT_EQ(tex->GetPixel(0, 1), Color::red()) << "top left";
    EXPECT_EQ(tex->GetPixel(0, 0), parsed("#FF00FF")) << "bottom left, as a content colour reads";
    EXPECT_EQ(tex->GetPixel(2, 0), parsed("#80808080"));
    EXPECT_EQ(tex->pixels()[0], tex->GetPixel(0, 0)) << "the block starts with the bottom row";
}

TEST_F(TextureAssetTest, ABadTextureFileNamesTheFileAndTheField) {
    WritePicture("Good.png");
    std::ofstream(Res("Junk.png")) << "not a picture";
    struct Case {
        const char* what;
        std::string json;
        const char* field;
        const char* message;
    } cases[] = {
        {"no picture", R"({"type": "Texture", "image": "Missing.png"})", "image", "Missing.png"},
        {"not a PNG", R"({"type": "Texture", "image": "Junk.png"})", "image", "not a PNG"},
        {"outside its folder", R"({"type": "Texture", "image": "../Maps/Good.png"})", "image",
         "inside"},
        {"a folder", R"({"type": "Texture", "image": "."})", "image", "inside"},
        {"no image", R"({"type": "Texture"})", "image", "file name"},
        {"a bad filter", R"({"type": "Texture", "image": "Good.png", "filterMode": "Smooth"})",
         "filterMode", "Point"},
        {"an unknown key", R"({"type": "Texture", "image": "Good.png", "wrap": 1})", "wrap",
         "unknown key"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "Bad" + std::to_string(n++);
        Json(name, c.json);
        EXPECT_EQ(Assets::LoadShared<SpriteTexture>("Maps/" + name), nullptr) << c.what;
        const ContentError& e = Assets::lastError();
        EXPECT_EQ(e.file, "resources/Maps/" + name + ".json") << c.what;
        EXPECT_EQ(e.field, c.field) << c.what;
        EXPECT_THAT(e.message, HasSubstr(c.message)) << c.what;
    }
}

TEST_F(TextureAssetTest, APictureTooBigIsRefusedBeforeItIsUnpacked) {
    PixelImage img;
    img.width = TextureAsset::kMaxSide + 1;
    img.height = 1;
    img.rgba.assign(size_t(img.width) * 4, 255);
    ASSERT_TRUE(img.WritePng(Res("Wide.png").string()));
    std::string error;
    EXPECT_EQ(TextureAsset::LoadPng(Res("Wide.png"), &error), nullptr);
    EXPECT_THAT(error, HasSubstr("4097x1"));
}

}  // namespace
