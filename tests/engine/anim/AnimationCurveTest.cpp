/*
 * Evaluates curves with known answers, measures slopes around their keys, edits key lists, and
 * compares curves read from point lists or JSON with hand-worked results. The value cases form a
 * table that one parameterised test walks, with a finished curve in each row. Expected numbers
 * follow from cubic Hermite interpolation between neighbouring keys, with the end values held
 * outside the key range. The remaining tests build their own curves, so no state passes between
 * them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationError.h"

using namespace engine;
using ::testing::HasSubstr;

namespace {

struct CurveCase {
    const char* name;
    AnimationCurve curve;
    float time;
    float expected;
};

// Failures name the case, not its bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class CurveValues : public ::testing::TestWithParam<CurveCase> {};

// Central difference: the rise over 2h around t. Keep t at least h, 0.001, away from a key whose
// two sides differ in slope, or the samples straddle it and the result mixes both.
float SlopeAt(const AnimationCurve& c, float t) {
    const float h = 1e-3f;
    return (c.Evaluate(t + h) - c.Evaluate(t - h)) / (2 * h);
}

}  // namespace

TEST_P(CurveValues, Evaluates) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f) << c.name;
}

// Worked rows: the ease at a quarter is 3 * 0.0625 - 2 * 0.015625 = 0.15625. In the last row both
// values are 0, so the out slope alone counts: its weight halfway is 0.5 * 0.5^2 = 0.125, times 4
// gives 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveValues,
    ::testing::Values(
        CurveCase{"ease midpoint", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.5f, 0.5f},
        CurveCase{"ease quarter is 3t^2-2t^3", AnimationCurve::EaseInOut(0, 0, 1, 1), 0.25f,
                  0.15625f},
        CurveCase{"ease held before", AnimationCurve::EaseInOut(0, 0, 1, 1), -3.0f, 0.0f},
        CurveCase{"ease held after", AnimationCurve::EaseInOut(0, 0, 1, 1), 1.7f, 1.0f},
        CurveCase{"ease falling 1 to 0", AnimationCurve::EaseInOut(0, 1, 1, 0), 0.25f,
                  1 - 0.15625f},
        CurveCase{"ease scaled range", AnimationCurve::EaseInOut(2, 10, 4, 20), 3.0f, 15.0f},
        CurveCase{"linear", AnimationCurve::Linear(0, 2, 4, 10), 1.0f, 4.0f},
        CurveCase{"linear held after", AnimationCurve::Linear(0, 2, 4, 10), 9.0f, 10.0f},
        CurveCase{"constant", AnimationCurve::Constant(0, 1, 7), 0.3f, 7.0f},
        CurveCase{"empty reads 0", AnimationCurve(), 0.5f, 0.0f},
        CurveCase{"one key everywhere", AnimationCurve({Keyframe{1, 4, 0, 0}}), -5.0f, 4.0f},
        CurveCase{"stepped holds the left key",
                  AnimationCurve({Keyframe{0, 1, 0, Keyframe::kStepped}, Keyframe{1, 5, 0, 0}}),
                  0.99f, 1.0f},
        CurveCase{"out slope shapes the middle",
                  AnimationCurve({Keyframe{0, 0, 0, 4}, Keyframe{1, 0, 0, 0}}), 0.5f, 0.5f}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores. Two rows whose names differ
        // just in punctuation would end up with the same name, which the framework rejects.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST(AnimationCurveTest, SlopesAtTheKeysFollowTheTangents) {
    // A key is time, value, in slope, out slope. The second span is 2 long, which shows that
    // slopes are per unit of time: measured against the span, the 5 would come out as 2.5.
    AnimationCurve c({Keyframe{0, 0, 0, 3}, Keyframe{1, 2, -1, 5}, Keyframe{3, 0, 0.5f, 0}});
    EXPECT_NEAR(SlopeAt(c, 0.002f), 3, 0.05f);
    EXPECT_NEAR(SlopeAt(c, 0.998f), -1, 0.05f);
    EXPECT_NEAR(SlopeAt(c, 1.002f), 5, 0.05f);
    EXPECT_NEAR(SlopeAt(c, 2.998f), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(c.Evaluate(1), 2) << "passes through its keys";
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(SlopeAt(ease, 0.001f), 0, 0.01f) << "zero slope at the start";
    EXPECT_NEAR(SlopeAt(ease, 0.999f), 0, 0.01f) << "zero slope at the end";
    EXPECT_NEAR(SlopeAt(ease, 0.5f), 1.5f, 0.01f) << "6t - 6t^2 at one half";
}

TEST(AnimationCurveTest, KeysStaySortedAndUniqueInTime) {
    AnimationCurve c({Keyframe{2, 20}, Keyframe{0, 0}, Keyframe{1, 10}});
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 0);
    EXPECT_EQ(c[2].time, 2);
    EXPECT_EQ(c.AddKey(1, 99), -1) << "a second key at the same time is refused";
    EXPECT_EQ(c.AddKey(0.5f, 5), 1);
    // Moving the key from 0.5 to 3 takes it past 1 and 2, so it lands at index 3 and that new
    // index is returned; the old one no longer names it.
    EXPECT_EQ(c.MoveKey(1, Keyframe{3, 30}), 3);
    EXPECT_EQ(c.lastTime(), 3);
    c.RemoveKey(0);
    EXPECT_EQ(c.firstTime(), 1);
}

TEST(AnimationCurveTest, TangentModesFromPoints) {
    std::vector<std::pair<float, float>> pts{{0, 0}, {1, 2}, {2, 0}};
    AnimationCurve linear = AnimationCurve::FromPoints(pts, TangentMode::Linear);
    EXPECT_NEAR(linear.Evaluate(0.5f), 1, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(1.5f), 1, 1e-5f);
    // Points on a straight line give the middle key a slope of (2 - 0) / (2 - 0) = 1. The peak in
    // pts would give 0 and look the same as a flat end.
    AnimationCurve smooth =
        AnimationCurve::FromPoints({{0, 0}, {1, 1}, {2, 2}}, TangentMode::Smooth);
    EXPECT_FLOAT_EQ(smooth[1].outTangent, 1) << "the middle slope runs through the neighbours";
    EXPECT_FLOAT_EQ(smooth[0].outTangent, 0) << "flat ends";
    AnimationCurve steps = AnimationCurve::FromPoints(pts, TangentMode::Constant);
    EXPECT_EQ(steps.Evaluate(0.9f), 0);
    EXPECT_EQ(steps.Evaluate(1.1f), 2);
}

TEST(AnimationCurveTest, ReadsContentFormsAndWritesThemBack) {
    using nlohmann::json;
    EXPECT_EQ(AnimationCurve::FromJson(json::parse(R"({"easeInOut": [0, 1, 1, 0]})"), "x"),
              AnimationCurve::EaseInOut(0, 1, 1, 0));
    EXPECT_EQ(AnimationCurve::FromJson(json::parse(R"({"linear": [0, 0, 2, 4]})"), "x"),
              AnimationCurve::Linear(0, 0, 2, 4));
    AnimationCurve c = AnimationCurve::FromJson(
        json::parse(
            R"([[0, 1], {"time": 1, "value": 3, "inTangent": 2, "outTangent": "stepped"}, [2, 0, 0, 0]])"),
        "x");
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[1].inTangent, 2);
    EXPECT_TRUE(std::isinf(c[1].outTangent));
    // JSON has no number for infinity, so the stepped slope has to be written in another form for
    // this comparison to hold.
    EXPECT_EQ(AnimationCurve::FromJson(c.ToJson(), "x"), c) << "round trip";
}

TEST(AnimationCurveTest, BadContentNamesTheField) {
    using nlohmann::json;
    struct Bad {
        const char* json;
        const char* message;
    };
    const Bad cases[] = {
        {R"({"keys": [[0, 1], {"time": 1, "value": "high"}]})",
         "Fade.curve: keys[1].value: expected a number"},
        {R"({"keys": [[0, 1], {"time": 1, "valu": 2}]})",
         "Fade.curve: keys[1]: unknown field 'valu'"},
        {R"({"easeInOut": [0, 1, 1]})", "Fade.curve: easeInOut: expected [t0, v0, t1, v1]"},
        {R"({"bezier": [0, 1]})", "Fade.curve: unknown field 'bezier'"},
        {R"([[0, 1, 2]])", "Fade.curve: [0]: expected [time, value] or [time, value, in, out]"},
        {R"(3)", "Fade.curve: expected an array"},
    };
    for (const Bad& b : cases) {
        try {
            AnimationCurve::FromJson(json::parse(b.json), "Fade.curve");
            // Without this, content that is accepted would throw nothing and the row would pass.
            ADD_FAILURE() << "accepted " << b.json;
        } catch (const AnimationError& e) {
            EXPECT_THAT(e.what(), HasSubstr(b.message)) << b.json;
        }
    }
}
