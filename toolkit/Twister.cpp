#include "toolkit/Twister.h"

namespace {

constexpr std::uint64_t kUpper = ~0x7FFFFFFFull, kLower = 0x7FFFFFFFull;
constexpr std::uint64_t kMatrix = 0xB5026F5AA96619E9ull;

// One word of the recurrence: the top bit of a, the low 31 of b, then far ^ the twist.
inline std::uint64_t Twist(std::uint64_t a, std::uint64_t b, std::uint64_t far) {
    const std::uint64_t y = (a & kUpper) | (b & kLower);
    return far ^ (y >> 1) ^ (kMatrix & (0 - (y & 1)));  // no branch on the low bit
}

}  // namespace

void Twister::Seed(std::uint64_t seed) {
    state_[0] = seed;
    for (int i = 1; i < kN; ++i) {
        const std::uint64_t prev = state_[std::size_t(i - 1)];
        state_[std::size_t(i)] = 6364136223846793005ull * (prev ^ (prev >> 62)) + std::uint64_t(i);
    }
    next_ = kN;
}

void Twister::Refill() {
    std::uint64_t* x = state_.data();
    // Each word reads the next one before it is rewritten and one kM ahead (or, past the
    // middle, one already made): no loop carries a dependence from one word to the next.
    for (int k = 0; k < kN - kM; ++k) x[k] = Twist(x[k], x[k + 1], x[k + kM]);
    for (int k = kN - kM; k < kN - 1; ++k) x[k] = Twist(x[k], x[k + 1], x[k + kM - kN]);
    x[kN - 1] = Twist(x[kN - 1], x[0], x[kM - 1]);
    next_ = 0;
}
