// When the browser's copy of the save is brought up to date: worked out from a timeline of
// commits, hides and finished copies.
#include "engine/store/SaveSyncSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::SaveSyncSchedule;

namespace {

// One moment of the timeline: the store's commit count at a time, whether the page is being
// hidden, and whether a copy that was under way finishes first (and how).
struct Step {
    double time;
    std::uint64_t commits;
    bool hidden = false;
    enum { None, Ok, Failed } finish = None;
};

// "C" where a copy starts, "." where none does.
std::string Timeline(const std::vector<Step>& steps) {
    SaveSyncSchedule schedule(1.0);
    std::string out;
    for (const Step& s : steps) {
        if (s.finish != Step::None) schedule.Finished(s.finish == Step::Ok);
        const bool start = schedule.Due(s.commits, s.time, s.hidden);
        if (start) schedule.Started(s.commits, s.time);
        out += start ? 'C' : '.';
    }
    return out;
}

TEST(SaveSyncSchedule, CopiesFollowCommitsAtTheSteadyRateAndAtOnceOnHiding) {
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* expected;
    };
    const Case cases[] = {
        {"nothing committed, nothing copied, hidden or not",
         {{0.0, 0}, {5.0, 0}, {6.0, 0, true}},
         "..."},
        {"the first commit is copied at once",  //
         {{0.1, 1}},
         "C"},
        {"a burst of commits waits for the interval, then goes in one copy",
         {{0.0, 1},
          {0.1, 2, false, Step::Ok},
          {0.5, 3},
          {0.9, 4},
          {1.0, 4},
          {1.5, 4, false, Step::Ok}},
         "C...C."},
        {"never two copies at once, even past the interval",
         {{0.0, 1}, {1.5, 2}, {3.0, 3}, {3.1, 3, false, Step::Ok}},
         "C..C"},
        {"hiding copies at once, whatever the interval",
         {{0.0, 1}, {0.1, 2, false, Step::Ok}, {0.2, 2, true}},
         "C.C"},
        {"hiding during a copy starts the next as soon as it ends",
         {{0.0, 1}, {0.1, 2, true}, {0.2, 2, false, Step::Ok}},
         "C.C"},
        {"hiding with the copy up to date copies nothing",
         {{0.0, 1}, {0.1, 1, true, Step::Ok}, {0.2, 1, true}},
         "C.."},
        {"a failed copy is tried again after the interval",
         {{0.0, 1}, {0.5, 1, false, Step::Failed}, {0.9, 1}, {1.0, 1}},
         "C..C"},
        {"a copy that failed does not count as kept: hiding copies again at once",
         {{0.0, 1}, {0.2, 1, true, Step::Failed}},
         "CC"},
    };
    for (const Case& c : cases) EXPECT_EQ(Timeline(c.steps), c.expected) << c.what;
}

TEST(SaveSyncSchedule, OnlyAGoodCopyCountsAsKept) {
    SaveSyncSchedule schedule(1.0);
    ASSERT_TRUE(schedule.Due(3, 0.0));
    schedule.Started(3, 0.0);
    EXPECT_TRUE(schedule.busy());
    schedule.Finished(false);
    EXPECT_FALSE(schedule.busy());
    EXPECT_EQ(schedule.copied(), 0u);
    ASSERT_TRUE(schedule.Due(3, 1.0));
    schedule.Started(3, 1.0);
    schedule.Finished(true);
    EXPECT_EQ(schedule.copied(), 3u);
}

}  // namespace
