// Broken and hostile content: every case ends its load with one logged content error that
// names the file and, where there is one, the object, component and field. None may crash,
// hang or overflow the stack (the table also runs under the sanitizer preset).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ContentTypes.h"
#include "engine/core/Assets.h"
#include "engine/core/ContentJson.h"
#include "tests/support/TempDir.h"

using namespace contenttest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using Kind = ContentError::Kind;

namespace {

// A scene of one object "Player" with a Kitchen whose fields are `fields` (JSON text).
std::string KitchenScene(const std::string& fields) {
    return R"({"objects": [{"name": "Player", "components": [{"type": "Kitchen", "fields": )" +
           fields + "}]}]}";
}

// `depth` objects each the only child of the one before.
std::string NestedChildren(int depth) {
    // A depth of 2 gives {"objects": [{"name": "A", "children": [{"name": "A", "children":
    // []}]}]}. Each object adds two levels of JSON, its own braces and its children array.
    std::string s = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) s += R"({"name": "A", "children": [)";
    for (int i = 0; i < depth; ++i) s += "]}";
    return s + "]}";
}

class HostileContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestTypes();
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::create_directories(root / "resources");
        Assets::SetContentRoot(root.path().string());
    }
    void TearDown() override { Assets::SetContentRoot(ISLAND_SOURCE_DIR "/content"); }
    void Write(const std::string& file, const std::string& text) {
        std::ofstream(root / file, std::ios::binary) << text;
    }

    TempDir root;
};

}  // namespace

TEST_F(HostileContentTest, EachHostileSceneEndsInOneNamedError) {
    struct Case {
        const char* name;
        std::string text;
        Kind kind;
        const char* object;
        const char* component;
        const char* field;
        const char* says;
    };
    const std::string deepValue = KitchenScene(R"({"ints": )" + std::string(1'000'000, '[') + "}");
    const Case cases[] = {
        {"HugeFloat", KitchenScene(R"({"f": 1e999})"), Kind::BadValue, "Player", "Kitchen", "f",
         "the number 1e999 is out of range"},
        {"HugeInt", KitchenScene(R"({"i": 1e999})"), Kind::BadValue, "Player", "Kitchen", "i",
         "out of range"},
        {"HugeInPlacement",
         R"({"objects": [{"name": "Player", "transform": {"position": [0, -1e400, 0]}}]})",
         Kind::BadValue, "Player", "", "transform.position[1]", "out of range"},
        {"HugeInAList", KitchenScene(R"({"ints": [1, 2, 1e999]})"), Kind::BadValue, "Player",
         "Kitchen", "ints[2]", "out of range"},
        {"FloatBeyondFloat", KitchenScene(R"({"f": 1e39})"), Kind::BadValue, "Player", "Kitchen",
         "f", "out of range for a float"},
        {"VectorBeyondFloat", KitchenScene(R"({"v3": [0, -3.5e38, 0]})"), Kind::BadValue, "Player",
         "Kitchen", "v3", "element 1 (-3.5e+38) is out of range for a float"},
        {"ColourBeyondFloat", KitchenScene(R"({"color": [1e300, 0, 0]})"), Kind::BadValue, "Player",
         "Kitchen", "color", "out of range"},
        {"QuaternionTooLarge", KitchenScene(R"({"q": [3e38, 3e38, 0, 0]})"), Kind::BadValue,
         "Player", "Kitchen", "q", "too large to normalise"},
        {"IntVectorBeyondInt", KitchenScene(R"({"i3": [1, 3000000000, 0]})"), Kind::BadValue,
         "Player", "Kitchen", "i3", "out of range for an integer"},
        {"DuplicateField", KitchenScene(R"({"f": 1, "i": 2, "f": 3})"), Kind::Malformed, "Player",
         "Kitchen", "f", "the key 'f' appears twice in one object"},
        {"DuplicateObjectKey", R"({"objects": [{"name": "Player", "tag": "a", "tag": "b"}]})",
         Kind::Malformed, "Player", "", "tag", "appears twice"},
        {"DuplicateInARecord", KitchenScene(R"({"stages": [{}, {"hp": 1, "hp": 2}]})"),
         Kind::Malformed, "Player", "Kitchen", "stages[1].hp", "appears twice"},
        {"DuplicateTopKey", R"({"objects": [], "objects": []})", Kind::Malformed, "", "", "objects",
         "appears twice"},
        {"DeepValue", deepValue, Kind::Malformed, "Player", "Kitchen", nullptr,
         "nested deeper than 128 levels"},
        {"DeepArraysOnly", std::string(1'000'000, '['), Kind::Malformed, "", "", nullptr,
         "nested deeper than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write("scenes/" + std::string(c.name) + ".json", c.text);
        ErrorLog log;
        Scene into("into", false);
        ContentError e;
        EXPECT_FALSE(Assets::LoadScene(c.name, into, &e));
        EXPECT_EQ(e.kind, c.kind) << e.text();
        EXPECT_EQ(e.file, "scenes/" + std::string(c.name) + ".json");
        EXPECT_EQ(e.object, c.object);
        EXPECT_EQ(e.component, c.component);
        if (c.field) {
            EXPECT_EQ(e.field, c.field);
        }
        EXPECT_THAT(e.message, HasSubstr(c.says));
        EXPECT_THAT(log.lines, ElementsAre(e.text())) << "one logged error";
        EXPECT_TRUE(into.objects().empty());
    }
}

TEST_F(HostileContentTest, ChildrenNestedTooDeepAreRefusedWhileReading) {
    Write("scenes/Deep.json", NestedChildren(10'000));
    ErrorLog log;
    Scene into("into", false);
    ContentError e;
    EXPECT_FALSE(Assets::LoadScene("Deep", into, &e));
    EXPECT_EQ(e.kind, Kind::Malformed);
    // The path joins the names from the root down. Only its start is checked, so the test does not
    // depend on the exact level at which reading stops.
    EXPECT_THAT(e.object, StartsWith("A/A/A/"));
    EXPECT_THAT(e.message, HasSubstr("nested deeper than"));
    EXPECT_EQ(log.lines.size(), 1u);

    // Within the limit the same shape loads.
    Write("scenes/Shallow.json", NestedChildren(40));
    // Counting each brace and bracket as a level, 40 objects make 80, plus 2 for the scene and its
    // list: 82, below the 128 named in the table above. The scene that refused the deep file is
    // used again here.
    EXPECT_TRUE(Assets::LoadScene("Shallow", into, &e)) << e.text();
    EXPECT_NE(into.FindByPath("A/A/A/A"), nullptr);
}

// Each prefab nests within the file limit, but each holds the next: the depths add up.
TEST_F(HostileContentTest, PrefabsInsidePrefabsAreBoundedInDepthToo) {
    const int files = 10, levels = 40;  // 400 levels in all
    for (int f = 0; f < files; ++f) {
        std::string inner =
            f + 1 < files ? R"({"prefab": "Chain/P)" + std::to_string(f + 1) + R"("})" : "";
        std::string root;
        for (int i = 0; i < levels; ++i) root += R"({"name": "L", "children": [)";
        root += inner;
        for (int i = 0; i < levels; ++i) root += "]}";
        std::filesystem::create_directories(this->root / "resources" / "Chain");
        Write("resources/Chain/P" + std::to_string(f) + ".json",
              R"({"type": "Prefab", "root": )" + root + "}");
    }
    Write("scenes/Chain.json", R"({"objects": [{"prefab": "Chain/P0"}]})");
    ErrorLog log;
    Scene into("into", false);
    ContentError e;
    EXPECT_FALSE(Assets::LoadScene("Chain", into, &e));
    EXPECT_EQ(e.kind, Kind::Malformed) << e.text();
    EXPECT_THAT(e.file, StartsWith("resources/Chain/P"));
    EXPECT_THAT(e.message, HasSubstr("deeper than 256 levels"));
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(into.objects().empty());

    // Two of them fit.
    Write("resources/Chain/P1.json", R"({"type": "Prefab", "root": {"name": "End"}})");
    Assets::Clear();
    EXPECT_TRUE(Assets::LoadScene("Chain", into, &e)) << e.text();
}

// Paths that are not regular files: refused at once, a FIFO without ever blocking on it.
TEST_F(HostileContentTest, ScenesAndAssetsThatAreNotFilesAreErrors) {
    std::filesystem::create_directories(root / "scenes" / "Folder.json");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so the
    // loader has to look at the kind of file before it opens it. Without the pipe the test proves
    // nothing, hence the ASSERT.
    ASSERT_EQ(mkfifo((root / "scenes" / "Pipe.json").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((root / "resources" / "Pipe.json").c_str(), 0600), 0);
    std::filesystem::create_directories(root / "resources" / "Folder.json");
    // This scene is itself well formed. The failure lies in the asset it refers to, so the error
    // must name resources/Pipe.json and not the scene.
    Write("scenes/UsesPipe.json", KitchenScene(R"({"prefab": {"asset": "Pipe"}})"));

    struct Case {
        const char* scene;
        const char* file;
        const char* says;
    };
    const Case cases[] = {
        {"Folder", "scenes/Folder.json", "is a folder"},
        {"Pipe", "scenes/Pipe.json", "not a regular file"},
        {"UsesPipe", "resources/Pipe.json", "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        ErrorLog log;
        Scene into("into", false);
        ContentError e;
        EXPECT_FALSE(Assets::LoadScene(c.scene, into, &e));
        EXPECT_EQ(e.kind, Kind::Malformed) << e.text();
        EXPECT_EQ(e.file, c.file);
        EXPECT_THAT(e.message, HasSubstr(c.says));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    ErrorLog log;
    // Loading an asset directly has no error argument: failure shows as nullptr, and the details
    // are read from lastError().
    EXPECT_EQ(Assets::Load<GameObject>("Folder"), nullptr);
    EXPECT_THAT(Assets::lastError().message, HasSubstr("is a folder"));
}

TEST(ContentJsonTest, ShortTextIsCutWithoutWalkingTheWholeValue) {
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 1'000'000; ++i) deep = nlohmann::json::array({std::move(deep)});
    EXPECT_EQ(ContentJson::Short(deep, 10), std::string(7, '[') + "...");

    const std::pair<nlohmann::json, const char*> cases[] = {
        {nlohmann::json::parse(R"({"a": [1, 2.5, "x"], "b": null})"),
         R"({"a":[1,2.5,"x"],"b":null})"},
        {nlohmann::json::array(), "[]"},
        {nlohmann::json(std::string(10'000'000, 'q')), nullptr},
    };
    for (const auto& [value, expected] : cases) {
        std::string s = ContentJson::Short(value, 60);
        EXPECT_LE(s.size(), 60u);
        if (expected)
            EXPECT_EQ(s, expected);
        else
            EXPECT_EQ(s, "\"" + std::string(56, 'q') + "...");
    }
}
