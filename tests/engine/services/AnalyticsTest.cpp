#include "engine/services/LocalAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::LocalAnalytics;
using engine::LogType;
using engine::ProgressionStatus;

namespace {

// A file that cannot be opened gives an empty list, so a missing event file shows up as a wrong
// line count.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class AnalyticsTest : public ::testing::Test {
protected:
    LogCapture log;
    TempDir dir;
};

TEST_F(AnalyticsTest, EachEventIsOneJsonLineInTheDataDirectory) {
    const std::string oddName =
        "level_\"00001\"\n\xF0\x9F\x8C\xB4\xff";  // quotes, newline, emoji, bad UTF-8
    {
        LocalAnalytics a({dir.path(), {}, 0});
        a.Initialise();
        a.ProgressionEvent(ProgressionStatus::Start, "level_00000");
        a.ProgressionEvent(ProgressionStatus::Complete, "level_00000");
        a.ProgressionEvent(ProgressionStatus::Fail, "level_00003", -12);
        a.ProgressionEvent(ProgressionStatus::Complete, oddName, 0);
        // Flushed per event: the file is complete while the service still runs.
        EXPECT_EQ(Lines(dir / LocalAnalytics::kEventFile).size(), 4u);
    }
    {
        LocalAnalytics again({dir.path(), {}, 0});
        again.ProgressionEvent(ProgressionStatus::Start, "level_00004");  // appends
    }
    auto lines = Lines(dir / LocalAnalytics::kEventFile);
    ASSERT_EQ(lines.size(), 5u);
    struct Expected {
        const char* status;
        const char* name;
        std::optional<int> score;
    };
    const Expected expected[] = {{"start", "level_00000", {}},
                                 {"complete", "level_00000", {}},
                                 {"fail", "level_00003", -12},
                                 {"complete", nullptr, 0},
                                 {"start", "level_00004", {}}};
    const std::regex iso(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (size_t i = 0; i < lines.size(); ++i) {
        auto j = nlohmann::json::parse(lines[i], nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << lines[i];
        EXPECT_TRUE(std::regex_match(j.value("t", ""), iso)) << lines[i];
        EXPECT_EQ(j.value("status", ""), expected[i].status) << lines[i];
        if (expected[i].name) {
            EXPECT_EQ(j.value("name", ""), expected[i].name) << lines[i];
        }
        EXPECT_EQ(j.contains("score"), expected[i].score.has_value()) << lines[i];
        if (expected[i].score) {
            EXPECT_EQ(j["score"].get<int>(), *expected[i].score) << lines[i];
        }
        EXPECT_EQ(j.size(), expected[i].score ? 4u : 3u) << lines[i];
    }
    EXPECT_EQ(lines[3].find(R"("name":"level_\"00001\"\n)"), lines[3].find("\"name\"")) << lines[3];
}

// Events always reach the file and memory; the log (the player's terminal) only with --verbose.
TEST_F(AnalyticsTest, EventsCanBeReadBackAndReachTheLogOnlyWhenAsked) {
    for (bool echo : {false, true}) {
        SCOPED_TRACE(echo ? "verbose" : "quiet");
        LogCapture captured;
        TempDir folder;
        LocalAnalytics a({folder.path(), {}, 0, echo});
        a.ProgressionEvent(ProgressionStatus::Start, "level_00002");
        a.ProgressionEvent(ProgressionStatus::Complete, "level_00002", 41);
        auto events = a.Events();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].status, ProgressionStatus::Start);
        EXPECT_EQ(events[0].name, "level_00002");
        EXPECT_FALSE(events[0].score);
        EXPECT_EQ(events[1].status, ProgressionStatus::Complete);
        EXPECT_EQ(events[1].score, 41);
        EXPECT_EQ(Lines(folder / LocalAnalytics::kEventFile).size(), 2u);
        EXPECT_EQ(captured.Count(LogType::Log), echo ? 2 : 0) << captured.All();
        EXPECT_EQ(captured.All().find("level_00002") != std::string::npos, echo);
    }
}

TEST_F(AnalyticsTest, AnUnwritableDirectoryGivesOneErrorAndEventsStillCount) {
    // A plain file stands where the directory should be, so no event file can be created beneath
    // it.
    std::ofstream(dir / "not-a-dir") << "x";
    LocalAnalytics a({dir / "not-a-dir", {}, 0});
    for (int i = 0; i < 3; ++i) a.ProgressionEvent(ProgressionStatus::Start, "level_00001");
    EXPECT_EQ(a.Events().size(), 3u);
    EXPECT_EQ(log.Count(LogType::Error), 1) << log.All();
}

TEST_F(AnalyticsTest, MemoryKeepsTheLatestEvents) {
    LocalAnalytics a({});  // no data directory: memory and log only
    const int total = static_cast<int>(LocalAnalytics::kEventMemory) + 5;
    for (int i = 0; i < total; ++i)
        a.ProgressionEvent(ProgressionStatus::Start, "e" + std::to_string(i));
    auto events = a.Events();
    ASSERT_EQ(events.size(), LocalAnalytics::kEventMemory);
    EXPECT_EQ(events.front().name, "e5");
    EXPECT_EQ(events.back().name, "e" + std::to_string(total - 1));
    EXPECT_TRUE(dir.path().empty() || !std::filesystem::exists(dir / LocalAnalytics::kEventFile));
}

}  // namespace
