// The 64-bit Mersenne Twister: the same numbers as std::mt19937_64 from the same seed, with its
// state made anew in plain loops the compiler turns into vector operations. A level's layout
// draws hundreds of thousands of numbers, and the library's refill was a fifth of that time.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class Twister {
public:
    static constexpr std::uint64_t kDefaultSeed = 5489u;  // the standard engine's

    explicit Twister(std::uint64_t seed = kDefaultSeed) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint64_t operator()() {
        if (next_ >= kN) Refill();
        std::uint64_t z = state_[next_++];
        z ^= (z >> 29) & 0x5555555555555555ull;
        z ^= (z << 17) & 0x71D67FFFEDA60000ull;
        z ^= (z << 37) & 0xFFF7EEE000000000ull;
        return z ^ (z >> 43);
    }

private:
    static constexpr int kN = 312, kM = 156;
    void Refill();

    std::array<std::uint64_t, kN> state_{};
    int next_ = kN;
};
