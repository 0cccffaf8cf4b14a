#include "engine/services/RemoteConfig.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/services/LocalAnalytics.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::LogType;
using engine::RemoteConfig;

namespace {

class RemoteConfigTest : public ::testing::Test {
protected:
    void Write(const std::filesystem::path& folder, const std::string& text) {
        std::filesystem::create_directories(folder);
        // Opening truncates, so a second call replaces the text, and the temporary stream closes
        // at the end of the statement, before a fetch can read the file.
        std::ofstream(folder / RemoteConfig::kFileName) << text;
    }
    std::filesystem::path Data() const { return dir / "data"; }
    std::filesystem::path Content() const { return dir / "content"; }

    LogCapture log;
    TempDir dir;
};

TEST_F(RemoteConfigTest, BecomesReadyOnlyAfterTheDelay) {
    struct Case {
        double delay;
        std::vector<double> ticks;  // frame times
        std::vector<bool> readyAfter;
    };
    const Case cases[] = {
        {0, {}, {}},  // ready as soon as fetched
        {0.5, {0.2, 0.2, 0.05, 0.05}, {false, false, false, true}},
        {2.0, {1.0 / 60, 2.0}, {false, true}},
        {-1, {1.0, 1000.0, 1e9}, {false, false, false}},  // never
    };
    Write(Content(), R"({"ab_test_key": "variant_b"})");
    for (const Case& c : cases) {
        RemoteConfig rc(Data(), Content(), c.delay);
        rc.Tick(10);  // time before the fetch does not count
        EXPECT_FALSE(rc.IsReady()) << c.delay;
        rc.Fetch();
        EXPECT_EQ(rc.IsReady(), c.delay == 0) << c.delay;
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            rc.Tick(c.ticks[i]);
            EXPECT_EQ(rc.IsReady(), c.readyAfter[i]) << "delay " << c.delay << " tick " << i;
        }
        // Not ready reads like a service that has not answered: the fallback.
        EXPECT_EQ(rc.GetString("ab_test_key", "default"), rc.IsReady() ? "variant_b" : "default")
            << c.delay;
        EXPECT_EQ(rc.Content(), rc.IsReady() ? R"({"ab_test_key":"variant_b"})" : "{}") << c.delay;
    }
    EXPECT_EQ(log.Count(LogType::Warning), 0) << log.All();
}

TEST_F(RemoteConfigTest, TheDataDirectoryFileWinsOverTheShippedOne) {
    Write(Content(), R"({"ab_test_key": "shipped", "other": "x"})");
    Write(Data(), R"({"ab_test_key": "tester"})");
    RemoteConfig rc(Data(), Content(), 0);
    rc.Fetch();
    EXPECT_EQ(rc.GetString("ab_test_key", "default"), "tester");
    EXPECT_EQ(rc.GetString("other", "fallback"), "fallback");  // the files are not merged
    EXPECT_EQ(rc.Source(), Data() / RemoteConfig::kFileName);
}

TEST_F(RemoteConfigTest, AMalformedFileWarnsOnceAndReadsAsEmpty) {
    for (const char* text :
         {"{\"ab_test_key\": ", "[\"ab_test_key\", \"x\"]", "", "\"just a string\""}) {
        log.Clear();
        Write(Content(), text);
        RemoteConfig rc({}, Content(), 0);
        rc.Fetch();
        EXPECT_TRUE(rc.IsReady()) << text;
        EXPECT_EQ(rc.GetString("ab_test_key", "default"), "default") << text;
        EXPECT_EQ(rc.Content(), "{}") << text;
        EXPECT_EQ(log.Count(LogType::Warning), 1) << text << "\n" << log.All();
    }
}

TEST_F(RemoteConfigTest, ValuesThatAreNotStringsComeBackAsJsonText) {
    Write(
        Content(),
        R"({"n": 3, "f": 1.5, "b": true, "a": [1, "x"], "o": {"k": "v"}, "z": null, "s": "plain"})");
    RemoteConfig rc({}, Content(), 0);
    rc.Fetch();
    const std::pair<const char*, const char*> cases[] = {
        {"n", "3"},
        {"f", "1.5"},
        {"b", "true"},
        {"a", R"([1,"x"])"},
        {"o", R"({"k":"v"})"},
        {"z", "fallback"},
        {"s", "plain"},
        {"missing", "fallback"},
    };
    for (auto [key, expected] : cases) EXPECT_EQ(rc.GetString(key, "fallback"), expected) << key;
}

TEST_F(RemoteConfigTest, NoFileAtAllWarnsAndUsesDefaults) {
    RemoteConfig rc(Data(), Content(), 0);
    rc.Fetch();
    EXPECT_EQ(rc.GetString("ab_test_key", "default"), "default");
    EXPECT_EQ(log.Count(LogType::Warning), 1) << log.All();
}

TEST_F(RemoteConfigTest, TheShippedFileHoldsTheDefaultTestValue) {
    // Reads the real content folder, so changing the shipped value means changing this test.
    // Nothing was written to the data folder, which would otherwise win.
    engine::LocalAnalytics a({Data(), ISLAND_SOURCE_DIR "/content", 0});
    a.Initialise();
    EXPECT_TRUE(a.IsRemoteConfigReady());
    EXPECT_EQ(a.GetString("ab_test_key", "unset"), "default");
    EXPECT_EQ(a.RemoteConfigContent(), R"({"ab_test_key":"default"})");
}

TEST_F(RemoteConfigTest, AnalyticsTicksTheDelayAfterInitialise) {
    Write(Content(), R"({"ab_test_key": "b"})");
    engine::LocalAnalytics a({Data(), Content(), 1.0});
    // Comes before the fetch, so these 5 seconds must not use up the 1 second delay; the two
    // halves after Initialise do.
    a.Tick(5);
    a.Initialise();
    EXPECT_FALSE(a.IsRemoteConfigReady());
    a.Tick(0.5);
    EXPECT_FALSE(a.IsRemoteConfigReady());
    a.Tick(0.5);
    EXPECT_TRUE(a.IsRemoteConfigReady());
    EXPECT_EQ(a.GetString("ab_test_key", "default"), "b");
}

}  // namespace
