// The number conversions the browser build falls back on, held to the standard library's
// answers where this library has them.
#include "engine/core/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

using namespace engine::charconv;

namespace {

struct Parsed {
    std::errc ec;
    size_t used;  // characters taken
    float value;
};

template <typename Parse>
Parsed ParseWith(const std::string& text, Parse parse) {
    float v = -12345;  // left as it is unless the parse succeeds
    auto [p, ec] = parse(text.data(), text.data() + text.size(), v);
    return {ec, size_t(p - text.data()), v};
}

std::string Shortest(float f) {
    char buf[64];
    auto [p, ec] = FallbackToChars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, p) : "(error)";
}

std::string StandardShortest(float f) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    return ec == std::errc() ? std::string(buf, p) : "(error)";
}

TEST(CharConv, ReadingFloatsTakesWhatFromCharsTakes) {
    const std::string texts[] = {"0",
                                 "-0",
                                 "1",
                                 "2.5",
                                 "-2.5",
                                 ".5",
                                 "5.",
                                 "1e3",
                                 "1E-3",
                                 "1e",
                                 "1e+",
                                 "12abc",
                                 "0x1p3",
                                 "-0x10",
                                 "inf",
                                 "-inf",
                                 "Infinity",
                                 "nan",
                                 "nan(123)",
                                 "NaN",
                                 "",
                                 "-",
                                 ".",
                                 "+1",
                                 " 1",
                                 "abc",
                                 "e5",
                                 "3.4028235e38",
                                 "1e39",
                                 "-1e39",
                                 "1e-50",
                                 "123456789012345678901234567890",
                                 "0.000000000000000000000000000000000001"};
    for (const std::string& t : texts) {
        const Parsed ours = ParseWith(
            t, [](const char* a, const char* b, float& v) { return FallbackFromChars(a, b, v); });
        const Parsed theirs = ParseWith(
            t, [](const char* a, const char* b, float& v) { return std::from_chars(a, b, v); });
        EXPECT_EQ(ours.ec, theirs.ec) << "'" << t << "'";
        EXPECT_EQ(ours.used, theirs.used) << "'" << t << "'";
        if (ours.ec == std::errc() && !std::isnan(theirs.value)) {
            EXPECT_EQ(std::memcmp(&ours.value, &theirs.value, sizeof(float)), 0)
                << "'" << t << "': " << ours.value << " vs " << theirs.value;
        }
        if (ours.ec != std::errc()) {
            EXPECT_EQ(ours.value, -12345) << "'" << t << "' left alone";
        }
    }
}

TEST(CharConv, WritingFloatsGivesTheShortestTextThatReadsBack) {
    const float exact[] = {0.0f,
                           -0.0f,
                           1.0f,
                           -1.0f,
                           0.1f,
                           2.5f,
                           100.0f,
                           1234.5f,
                           0.001f,
                           1e10f,
                           1e-5f,
                           123456.7f,
                           3.14159274f,
                           90.0f,
                           1e7f,
                           12345678.0f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           std::numeric_limits<float>::denorm_min(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity()};
    for (float f : exact) EXPECT_EQ(Shortest(f), StandardShortest(f)) << f;
    EXPECT_EQ(Shortest(std::numeric_limits<float>::quiet_NaN()), "nan");

    // Random bit patterns over the whole range: every text reads back to the same float and
    // is the standard library's own (large whole numbers written with their exact digits).
    std::mt19937 bits(5);
    for (int i = 0; i < 20000; ++i) {
        std::uint32_t u = bits();
        float f;
        std::memcpy(&f, &u, sizeof f);
        if (!std::isfinite(f)) continue;
        const std::string ours = Shortest(f);
        float back = 0;
        ASSERT_EQ(std::from_chars(ours.data(), ours.data() + ours.size(), back).ec, std::errc())
            << ours;
        ASSERT_EQ(std::memcmp(&back, &f, sizeof f), 0) << ours << " does not read back";
        ASSERT_EQ(ours, StandardShortest(f));
    }
}

TEST(CharConv, FixedPrecisionAsPrintf) {
    const float values[] = {0.0f, 1.0f, -2.5f, 0.0005f, 0.0015f, 1234.5678f, 1e10f, -0.0f};
    for (float f : values) {
        char ours[64], theirs[64];
        auto a = FallbackToChars(ours, ours + sizeof ours, f, std::chars_format::fixed, 3);
        auto b = std::to_chars(theirs, theirs + sizeof theirs, f, std::chars_format::fixed, 3);
        ASSERT_EQ(a.ec, std::errc());
        EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr)) << f;
    }
    char tiny[3];
    EXPECT_EQ(FallbackToChars(tiny, tiny + sizeof tiny, 1234.5f).ec, std::errc::value_too_large);
}

}  // namespace
