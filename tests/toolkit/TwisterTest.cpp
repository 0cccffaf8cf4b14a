// The game's generator must draw what the standard 64-bit Mersenne Twister draws from the same
// seed: seeded runs (the bot's levels, tests) depend on every number, across state refills.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>

#include "toolkit/Twister.h"

namespace {

TEST(Twister, DrawsWhatTheStandardEngineDrawsFromTheSameSeed) {
    for (std::uint64_t seed :
         {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{5}, Twister::kDefaultSeed,
          std::uint64_t{0x8000000000000007ull}, ~std::uint64_t{0}}) {
        std::mt19937_64 standard(seed);
        Twister ours(seed);
        for (int i = 0; i < 2000; ++i)  // over six refills of the state
            ASSERT_EQ(ours(), standard()) << "seed " << seed << ", draw " << i;
    }
}

TEST(Twister, SeedingAgainStartsTheSequenceOver) {
    Twister t(42);
    for (int i = 0; i < 500; ++i) t();  // part-way through a refill
    t.Seed(7);
    std::mt19937_64 standard(7);
    for (int i = 0; i < 400; ++i) ASSERT_EQ(t(), standard()) << "draw " << i;
}

}  // namespace
