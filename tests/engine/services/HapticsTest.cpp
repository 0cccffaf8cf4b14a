#include <gtest/gtest.h>

#include "engine/services/SdlHaptics.h"
#include "engine/services/VibrationPattern.h"

using engine::HapticRequest;
using engine::SdlHaptics;
using engine::VibrationPattern;

namespace {

TEST(SdlHaptics, RemembersEveryRequestInOrderWithOrWithoutADevice) {
    SdlHaptics h;
    h.Vibrate(30);
    h.Vibrate({20, 20}, -1);
    h.Vibrate({20, 20, 20}, 1);
    h.Cancel();
    h.Tick(1.0);
    EXPECT_EQ(h.History(),
              (std::vector<HapticRequest>{{30, {}, -1}, {0, {20, 20}, -1}, {0, {20, 20, 20}, 1}}));
}

TEST(SdlHaptics, TheHistoryIsBounded) {
    SdlHaptics h;
    // Durations count up from 1, so each names its request: the ten oldest, 1 to 10, drop out and
    // 11 is first.
    const long total = static_cast<long>(SdlHaptics::kHistoryLimit) + 10;
    for (long ms = 1; ms <= total; ++ms) h.Vibrate(ms);
    auto history = h.History();
    ASSERT_EQ(history.size(), SdlHaptics::kHistoryLimit);
    EXPECT_EQ(history.front().milliseconds, 11);
    EXPECT_EQ(history.back().milliseconds, total);
}

// Each step advances the pattern; the pulses sent during each step are compared.
struct PatternCase {
    const char* name;
    std::vector<long> pattern;
    // Index at which the loop restarts; -1 or an index outside the pattern plays it once.
    int repeat;
    std::vector<double> stepsMs;
    // Holds one list more than stepsMs, because of the Advance(0) right after Start.
    std::vector<std::vector<long>> pulses;  // what Start (index 0) and each step send
    bool activeAtEnd;
};

// Failures name the case, not its bytes.
void PrintTo(const PatternCase& c, std::ostream* os) { *os << c.name; }

class VibrationPatternTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(VibrationPatternTest, SendsEachPulseWhenItsTimeComes) {
    const PatternCase& c = GetParam();
    VibrationPattern p;
    std::vector<std::vector<long>> sent(1);
    auto pulse = [&](long ms) { sent.back().push_back(ms); };
    p.Start(c.pattern, c.repeat);
    p.Advance(0, pulse);
    for (double ms : c.stepsMs) {
        // A new list is opened before each step, since the callback adds to the last one. Steps
        // are in milliseconds but Advance takes seconds.
        sent.emplace_back();
        p.Advance(ms / 1000.0, pulse);
    }
    EXPECT_EQ(sent, c.pulses);
    EXPECT_EQ(p.IsActive(), c.activeAtEnd);
}

INSTANTIATE_TEST_SUITE_P(
    Haptics, VibrationPatternTest,
    ::testing::Values(
        // The game's pulse kinds: off first, then on.
        PatternCase{"Success", {20, 20}, -1, {10, 10, 20}, {{}, {}, {20}, {}}, false},
        PatternCase{"Error", {20, 20, 20}, -1, {20, 20, 20}, {{}, {20}, {}, {}}, false},
        PatternCase{"ZeroWaitStartsAtOnce", {0, 15, 10, 5}, -1, {15, 10}, {{15}, {}, {5}}, true},
        PatternCase{"OneLongStepSendsAllPulses", {10, 5, 10, 5}, -1, {100}, {{}, {5, 5}}, false},
        PatternCase{"RepeatLoopsFromTheIndex",
                    {0, 10, 10},
                    1,
                    {10, 10, 10, 10},
                    {{10}, {}, {10}, {}, {10}},
                    true},
        PatternCase{
            "LongStepDropsWholeLoops", {0, 10, 10}, 1, {10005}, {{10}, {10}}, true},  // not 500
        PatternCase{
            "RepeatOutsideThePatternPlaysOnce", {0, 10}, 5, {10, 10}, {{10}, {}, {}}, false},
        PatternCase{
            "ALoopOfNoTimePlaysOnce", {10, 10, 0, 0}, 2, {10, 10, 10}, {{}, {10}, {}, {}}, false},
        PatternCase{"NegativeDurationsCountAsZero", {-5, 10}, -1, {}, {{10}}, true},
        PatternCase{"EmptyDoesNothing", {}, 0, {100}, {{}, {}}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VibrationPattern, StopEndsARepeatingPattern) {
    VibrationPattern p;
    int pulses = 0;
    p.Start({0, 10, 10}, 0);
    p.Advance(0, [&](long) { ++pulses; });
    p.Stop();
    p.Advance(1, [&](long) { ++pulses; });
    EXPECT_EQ(pulses, 1);
    EXPECT_FALSE(p.IsActive());
}

}  // namespace
