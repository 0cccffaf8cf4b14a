// Content that is fine in every detail but would take the memory: a file larger than content may
// be is refused before it is read, and a load that would create too many objects (prefabs that
// copy each other) stops with a named error instead of growing without end.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ContentTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/FileRead.h"
#include "tests/support/TempDir.h"

using namespace contenttest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = ContentError::Kind;

namespace {

class ContentBudgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "resources" / "Chain");
        Assets::SetContentRoot(root.path().string());
    }
    void TearDown() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root / file, std::ios::binary) << text;
    }
    // A file of `size` zero bytes that takes no disk: reading it would find no JSON at all.
    void Sparse(const std::string& file, std::uintmax_t size) {
        std::ofstream(root / file).close();
        ASSERT_EQ(::truncate((root / file).c_str(), off_t(size)), 0);
    }

    TempDir root;
};

}  // namespace

TEST_F(ContentBudgetTest, AFileAboveTheSizeLimitIsRefusedByNameBeforeItIsRead) {
    const std::uintmax_t limit = FileRead::kMaxBytes;
    Write("scenes/UsesBig.json", R"({"objects": [{"prefab": "Big"}]})");
    struct Case {
        const char* scene;
        const char* sparse;  // the file made `size` bytes long
        std::uintmax_t size;
        Kind kind;
        const char* file;  // the file the error names
        const char* says;
    };
    const Case cases[] = {
        {"Huge", "scenes/Huge.json", std::uintmax_t(1) << 40, Kind::TooLarge, "scenes/Huge.json",
         "is 1099511627776 bytes, more than the 64 MB a content file may hold"},
        {"JustOver", "scenes/JustOver.json", limit + 1, Kind::TooLarge, "scenes/JustOver.json",
         "more than the 64 MB"},
        {"UsesBig", "resources/Big.json", limit + 1, Kind::TooLarge, "resources/Big.json",
         "more than the 64 MB"},
        // At the limit the file is read; its zeros are no JSON.
        {"AtTheLimit", "scenes/AtTheLimit.json", limit, Kind::Malformed, "scenes/AtTheLimit.json",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        Sparse(c.sparse, c.size);
        ErrorLog log;
        Scene into("into", false);
        ContentError e;
        EXPECT_FALSE(Assets::LoadScene(c.scene, into, &e));
        EXPECT_EQ(e.kind, c.kind) << e.text();
        EXPECT_EQ(e.file, c.file) << e.text();
        EXPECT_THAT(e.message, HasSubstr(c.says));
        EXPECT_THAT(log.lines, ElementsAre(e.text())) << "one logged error";
    }
}

// Forty prefab files of about 100 bytes, each holding two copies of the next: 2^40 objects if
// nothing stopped them. The load shares one budget with the prefabs it loads on the way.
TEST_F(ContentBudgetTest, PrefabsThatCopyEachOtherStopAtTheObjectBudget) {
    const int kFiles = 40;
    for (int f = 0; f < kFiles; ++f) {
        std::string next = R"({"prefab": "Chain/P)" + std::to_string(f + 1) + R"("})";
        std::string children =
            f + 1 < kFiles ? R"(, "children": [)" + next + ", " + next + "]" : "";
        Write("resources/Chain/P" + std::to_string(f) + ".json",
              R"({"type": "Prefab", "root": {"name": "P")" + children + "}}");
    }
    Write("scenes/Chain.json", R"({"objects": [{"prefab": "Chain/P0"}]})");

    ErrorLog log;
    Scene into("into", false);
    ContentError e;
    EXPECT_FALSE(Assets::LoadScene("Chain", into, &e));
    EXPECT_EQ(e.kind, Kind::TooLarge) << e.text();
    EXPECT_THAT(e.file, ::testing::StartsWith("resources/Chain/P")) << e.text();
    EXPECT_EQ(e.field, "prefab");
    EXPECT_THAT(e.message, HasSubstr("more than " + std::to_string(ContentLoader::kMaxObjects) +
                                     " game objects and components"));
    EXPECT_THAT(e.message, HasSubstr("needed by scenes/Chain.json"))
        << "the scene that asked is named too";
    EXPECT_THAT(log.lines, ElementsAre(e.text()));
    EXPECT_TRUE(into.objects().empty());

    // The file that ran out ran out of a budget it shared: on its own it fits (half a million
    // objects), so its failure was not kept against it.
    std::string failed = std::filesystem::path(e.file).stem().string();
    GameObject* alone = Assets::Load<GameObject>("Chain/" + failed);
    ASSERT_NE(alone, nullptr) << Assets::lastError().text();
    EXPECT_EQ(alone->transform()->childCount(), 2);
}
