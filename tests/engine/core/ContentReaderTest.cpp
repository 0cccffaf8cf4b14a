// The one reader of content, from a folder and from a package (SDL's reader plus the listing
// written when the package is made), and the search for the content root.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ContentTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentReader.h"
#include "engine/core/ContentRoot.h"
#include "tests/support/TempDir.h"

using namespace contenttest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;
using Source = ContentReader::Source;

namespace {

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Writes root/content.index the way a package build does.
void WriteIndex(const fs::path& root) {
    std::string command = std::string(ISLAND_CMAKE_COMMAND) + " -DCONTENT_DIR=" + root.string() +
                          " -P " + ISLAND_SOURCE_DIR + "/cmake/ContentIndex.cmake";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

class ContentReaderTest : public ::testing::TestWithParam<Source> {
protected:
    void SetUp() override {
        Write(dir / "scenes/Main.json", "{\"objects\": []}");
        Write(dir / "scenes/Levels/Two.json", "{}");
        Write(dir / "scenes/notes.txt", "not a scene");
        Write(dir / "resources/FX/Poof.json", std::string("a\0b", 3));
        Write(dir / "tools/generate.py", "# left out of packages");
        fs::create_directories(dir / "resources/Empty");
        WriteIndex(dir.path());
        ContentReader::SetSource(GetParam());
    }
    void TearDown() override {
        ContentReader::SetSource(Source::Files);
        Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content");
    }
    TempDir dir;
};

}  // namespace

TEST_P(ContentReaderTest, ListsAFolderAndItsSubfoldersSortedByRelativePath) {
    std::vector<std::string> found;
    std::string error;
    ASSERT_TRUE(ContentReader::List(dir.path(), "scenes", ".json", found, error)) << error;
    EXPECT_THAT(found, ElementsAre("Levels/Two.json", "Main.json"))
        << "notes.txt has another extension";
    ASSERT_TRUE(ContentReader::List(dir.path(), "resources", ".json", found, error)) << error;
    EXPECT_THAT(found, ElementsAre("FX/Poof.json"));
    EXPECT_FALSE(ContentReader::List(dir.path(), "nowhere", ".json", found, error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(ContentReader::IsContentRoot(dir.path()));
    EXPECT_FALSE(ContentReader::IsContentRoot(dir / "scenes"));
}

TEST_P(ContentReaderTest, ReadsEveryByteAndTellsAMissingFile) {
    std::string bytes, error;
    ASSERT_EQ(ContentReader::Read(dir / "resources/FX/Poof.json", bytes, error),
              FileRead::Result::Ok)
        << error;
    EXPECT_EQ(bytes, std::string("a\0b", 3));
    EXPECT_EQ(ContentReader::Read(dir / "resources/FX/Gone.json", bytes, error),
              FileRead::Result::Missing);
    EXPECT_TRUE(bytes.empty());
    EXPECT_TRUE(ContentReader::Exists(dir / "resources/FX/Poof.json"));
    EXPECT_FALSE(ContentReader::Exists(dir / "resources/FX/Gone.json"));
}

// A scene and a folder of prefabs load the same from a package as from the folder it was made of.
TEST_P(ContentReaderTest, AssetsLoadScenesAndFoldersThroughIt) {
    RegisterTestTypes();
    fs::copy(FixtureRoot(), dir / "fixture", fs::copy_options::recursive);
    WriteIndex(dir / "fixture");
    Assets::SetContentRoot((dir / "fixture").string());
    Scene scene("AllKinds", false);
    ContentError error;
    ASSERT_TRUE(Assets::LoadScene("AllKinds", scene, &error)) << error.text();
    EXPECT_NE(scene.FindByPath("Pantry"), nullptr);
    std::vector<std::string> names;
    for (GameObject* go : Assets::LoadAll<GameObject>("Props")) names.push_back(go->name());
    EXPECT_THAT(names, ElementsAre("Barrel", "Crate", "Big"));
}

INSTANTIATE_TEST_SUITE_P(BothSources, ContentReaderTest,
                         ::testing::Values(Source::Files, Source::Package), [](const auto& info) {
                             return info.param == Source::Files ? "Files" : "Package";
                         });

// The listing a package is made with holds what the desktop install holds: every file but the
// generators and the notes, so a folder lists the same either way.
TEST(ContentIndexTest, ThePackageListingOfTheShippedContentMatchesItsFolders) {
    TempDir dir;
    fs::copy(fs::path(ISLAND_SOURCE_DIR) / "content", dir / "content", fs::copy_options::recursive);
    WriteIndex(dir / "content");
    std::ifstream index(dir / "content" / ContentReader::kIndexFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(index, line);) lines.push_back(line);
    EXPECT_THAT(lines, ::testing::Contains("scenes/Startup.json"));
    EXPECT_THAT(lines, ::testing::Contains("icon.png"));
    for (const std::string& l : lines) {
        EXPECT_FALSE(l.starts_with("tools/")) << l;
        EXPECT_FALSE(l.ends_with("README.md")) << l;
    }
    for (const char* folder : {"scenes", "resources", "settings"}) {
        std::vector<std::string> files, packaged;
        std::string error;
        ContentReader::SetSource(Source::Files);
        ASSERT_TRUE(ContentReader::List(dir / "content", folder, ".json", files, error)) << error;
        ContentReader::SetSource(Source::Package);
        ASSERT_TRUE(ContentReader::List(dir / "content", folder, ".json", packaged, error))
            << error;
        ContentReader::SetSource(Source::Files);
        EXPECT_EQ(files, packaged) << folder;
        EXPECT_FALSE(files.empty()) << folder;
    }
}

TEST(ContentRootTest, FoundFromTheProgramsFolderAndTheSourceTreeOnlyFromTheBuildFolder) {
    TempDir dir;
    const fs::path installed = dir / "usr", bundle = dir / "Island.app", moved = dir / "moved";
    fs::create_directories(installed / "share/island/scenes");
    fs::create_directories(installed / "bin");
    fs::create_directories(bundle / "content/scenes");
    fs::create_directories(moved / "bin");
    const fs::path build = dir / "build/bin";
    fs::create_directories(build);
    const fs::path source = fs::path(ISLAND_SOURCE_DIR) / "content";

    struct Case {
        const char* what;
        fs::path program, expected;
        std::vector<fs::path> looked;
    };
    for (const Case& c : std::vector<Case>{
             {"installed under a prefix",
              installed / "bin",
              installed / "share/island",
              {installed / "share/island"}},
             {"an app bundle",
              bundle,
              bundle / "content",
              {dir / "share/island", bundle / "content"}},
             {"moved without its content",
              moved / "bin",
              "",
              {moved / "share/island", moved / "bin/content"}},
             {"in its build folder", build, source, {source}},
         }) {
        ContentRoot::Search s = ContentRoot::FindFrom(c.program, build);
        EXPECT_EQ(s.root, c.expected) << c.what;
        EXPECT_EQ(s.looked, c.looked) << c.what;
    }
    EXPECT_THAT(ContentRoot::Looked(ContentRoot::FindFrom(moved / "bin", build)),
                HasSubstr((moved / "share/island").string()));
}
