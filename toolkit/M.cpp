/*
 * Implements the scalar maths declared in M, with file-local helpers for wrapping, float-to-int
 * conversion, powers of two and gradient noise. Most transcendental functions compute in double
 * and narrow the result to float, and the degree forms convert and then share the same path. The
 * functions keep no state; the noise table is a compile-time constant. Degenerate input is mostly
 * answered with a fixed value or NaN.
 */
#include "toolkit/M.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

// t wrapped into [0, L]; the clamp catches the rounding that would land just outside.
float Repeat(float t, float L) { return M::Clamp(t - std::floor(t / L) * L, 0.0f, L); }

// A triangle wave with period 2L: for L = 3, t = 4 wraps to 4, lies 1 past the peak and gives 2.
float PingPongPositive(float t, float L) { return L - std::fabs(Repeat(t, L * 2) - L); }

// A float to int that saturates instead of being undefined out of range.
int ToInt(float v) {
    if (std::isnan(v)) return 0;
    // The bound is 2^31 because INT_MAX has no exact float form; casting a value at or above it
    // would be undefined.
    if (v >= 2147483648.0f) return INT_MAX;
    if (v <= -2147483648.0f) return INT_MIN;
    return int(v);
}

// Smallest power of two >= v for 1 <= v; 2^31 does not fit an int and wraps to INT_MIN.
std::uint32_t NextPow2(std::uint32_t v) {
    // Subtracting 1 first keeps exact powers unchanged. The shifts then copy the top bit into all
    // lower bits, and adding 1 carries to the next power: 5 becomes 4, then 7, then 8.
    v -= 1;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    return v + 1;
}

// A fixed shuffle of 0..255, doubled so that lookups never need a wrap.
constexpr std::array<std::uint8_t, 512> MakePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = std::uint8_t(i);
    std::uint32_t s = 0x2545F491u;
    // Fisher-Yates shuffle driven by a fixed-seed generator whose unsigned arithmetic wraps by
    // design. Changing the seed or the constants changes all noise output.
    for (int i = 255; i > 0; --i) {
        s = s * 1664525u + 1013904223u;
        int j = int((s >> 8) % std::uint32_t(i + 1));
        std::uint8_t tmp = p[i];
        p[i] = p[j];
        p[j] = tmp;
    }
    std::array<std::uint8_t, 512> r{};
    for (int i = 0; i < 512; ++i) r[i] = p[i & 255];
    return r;
}
constexpr std::array<std::uint8_t, 512> kPerm = MakePermutation();

// Runs from 0 to 1 with zero first and second derivatives at both ends, so neighbouring noise
// cells join without visible creases.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Eight gradient directions: the four diagonals and the four axes.
constexpr float kGradX[8] = {1, -1, 1, -1, 1, -1, 0, 0};
constexpr float kGradY[8] = {1, 1, -1, -1, 0, 0, 1, -1};

float Grad(int hash, float x, float y) { return kGradX[hash & 7] * x + kGradY[hash & 7] * y; }

float LerpUnc(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

bool M::Apx(float a, float b) {
    // The Epsilon floor matters at zero: with the relative term alone, comparing 0 with 0 would
    // test 0 < 0 and fail.
    return Abs(b - a) < Max(0.000001f * Max(Abs(a), Abs(b)), Epsilon * 8);
}

int M::Min(std::span<const int> vals) {
    if (vals.empty()) return 0;
    // Seeded from the first element, not 0, so a list of positive values does not report 0.
    int r = vals[0];
    for (int v : vals) r = Min(r, v);
    return r;
}

float M::Min(std::span<const float> vals) {
    if (vals.empty()) return 0;
    float r = vals[0];
    for (float v : vals) r = Min(r, v);
    return r;
}

int M::Max(std::span<const int> arr) {
    if (arr.empty()) return 0;
    int r = arr[0];
    for (int v : arr) r = Max(r, v);
    return r;
}

float M::Max(std::span<const float> arr) {
    if (arr.empty()) return 0;
    float r = arr[0];
    for (float v : arr) r = Max(r, v);
    return r;
}

// A negative length is mirrored through zero: Rep(5, -3) is -Repeat(-5, 3) = -1.
float M::Rep(float f, float n) { return n >= 0 ? Repeat(f, n) : -Repeat(-f, -n); }

// Integer arithmetic gives the float rule's result exactly wherever floats hold the index
// exactly, and stays right beyond that. A zero length has no valid index: 0.
int M::RepIdx(int idx, int n) {
    if (n == 0) return 0;
    // 64 bits, so that negating INT_MIN below cannot overflow.
    std::int64_t i = idx, m = n;
    if (m > 0) {
        // C++ remainders take the sign of the dividend, so negatives need one more m: for -1 and
        // 5, r is -1 and the result 4.
        std::int64_t r = i % m;
        return int(r < 0 ? r + m : r);
    }
    // Mirrored like Rep, giving a result in (n, 0]: index 3 with n = -5 gives -2.
    std::int64_t r = (-i) % (-m);
    if (r < 0) r += -m;
    return int(-r);
}

float M::PingPong(float f, float n) {
    return n >= 0 ? PingPongPositive(f, n) : -PingPongPositive(-f, -n);
}

float M::Round(float x) {
    float fl = std::floor(x);
    float frac = x - fl;  // exact for floats
    if (frac > 0.5f) return fl + 1;
    if (frac < 0.5f) return fl;
    // Exact halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2.
    return std::fmod(fl, 2.0f) == 0 ? fl : fl + 1;
}

float M::Floor(float x) { return std::floor(x); }
float M::Ceil(float x) { return std::ceil(x); }

int M::RoundInt(float f) { return ToInt(Round(f)); }
int M::FloorInt(float f) { return ToInt(Floor(f)); }
int M::CeilInt(float f) { return ToInt(Ceil(f)); }
int M::TruncateInt(float x) { return ToInt(Truncate(x)); }
int M::SgnInt(float x) { return ToInt(Sgn(x)); }

float M::InvLerp(float a, float b, float t) {
    if (a < b) {
        if (t < a) return 0;
        if (t > b) return 1;
    } else {
        // Reversed range, where t falls from a to b, so the end tests swap sides.
        if (t < b) return 1;
        if (t > a) return 0;
    }
    return (t - a) / (b - a);
}

float M::SuperLerp(float a, float b, float a2, float b2, float t) {
    // Min and Max order the limits, since a2 may be larger than b2. Mapping 10..20 to 0..100, t =
    // 25 is held at 20 and gives 100.
    return UncSuperLerp(a, b, a2, b2, Clamp(t, Min(a2, b2), Max(a2, b2)));
}

float M::DegLerp(float t, std::span<const float> arr) {
    if (arr.empty()) return 0;
    std::vector<float> w(arr.begin(), arr.end());
    for (std::size_t count = w.size(); count > 1; --count) {
        // Each pass blends neighbours in place and leaves one value fewer. {0, 10, 0} at t = 0.5
        // becomes {5, 5}, then 5. Writing w[i] is harmless because the next step reads only w[i +
        // 1] and later.
        for (std::size_t i = 0; i + 1 < count; ++i) {
            float first = w[i], second = w[i + 1];
            w[i] = t < 0 ? first : (t > 1 ? second : first + (second - first) * t);
        }
    }
    return w[0];
}

float M::Sinerp(float a, float b, float t) {
    return (b - a) * float(std::sin(double(t * PI * 0.5f))) + a;
}

float M::Coserp(float a, float b, float t) {
    return (b - a) * (1.0f - float(std::cos(double(t * PI * 0.5f)))) + a;
}

float M::SinLerp(float a, float b, float t) {
    return (b - a) * float(std::sin(double(t * PI))) + a;
}

float M::Berp(float a, float b, float t) {
    t = Clamp01(t);
    // The power of 1 - t damps the oscillation to nothing at t = 1, so the curve ends on b.
    float wobble = float(std::sin(double(PI * t * (0.2f + 2.5f * t * t * t)))) * Pow(1 - t, 2.2f);
    return (b - a) * ((1 + 1.2f * (1 - t)) * (t + wobble)) + a;
}

float M::Bounce(float a, float b, float t) {
    return (b - a) * Abs((1 - t) * float(std::sin(double(2 * PI * (t + 1) * (t + 1))))) + a;
}

float M::Move(float a, float b, float d) {
    // Returning b itself within reach prevents overshoot and jitter around the target.
    if (Abs(b - a) <= d) return b;
    return a + (b - a >= 0 ? d : -d);
}

// The angle is converted to radians in float before widening, so results carry float rounding:
// Cos(90) is tiny but not exactly 0.
float M::Sin(float f) { return float(std::sin(double(f * DegRad))); }
float M::Cos(float f) { return float(std::cos(double(f * DegRad))); }
float M::Tan(float f) { return float(std::tan(double(f * DegRad))); }
float M::Asin(float f) { return RadAsin(f) * RadDeg; }
float M::Acos(float f) { return RadAcos(f) * RadDeg; }
float M::Atan(float f) { return RadAtan(f) * RadDeg; }
float M::Atan2(float y, float x) { return RadAtan2(y, x) * RadDeg; }

float M::RadSin(float f) { return float(std::sin(double(f))); }
float M::RadCos(float f) { return float(std::cos(double(f))); }
float M::RadTan(float f) { return float(std::tan(double(f))); }
float M::RadAsin(float f) { return float(std::asin(double(f))); }
float M::RadAcos(float f) { return float(std::acos(double(f))); }
float M::RadAtan(float f) { return float(std::atan(double(f))); }
float M::RadAtan2(float y, float x) { return float(std::atan2(double(y), double(x))); }

float M::Pow(float b, float n) { return float(std::pow(double(b), double(n))); }
float M::Exp(float n) { return float(std::exp(double(n))); }
float M::Sqrt(float x) { return float(std::sqrt(double(x))); }
// pow gives NaN for a negative base with a fractional exponent, so the sign is taken out and put
// back.
float M::Cbrt(float x) { return x >= 0 ? Pow(x, 0.33333334f) : -Pow(-x, 0.33333334f); }

float M::NthRoot(float x, int n) {
    float inv = 1.0f / float(n);
    // Only odd roots of negatives are real: NthRoot(-8, 3) is about -2, while an even root falls
    // through to pow and gives NaN.
    if (x < 0 && n > 0 && n % 2 == 1) return -Pow(-x, inv);
    return Pow(x, inv);
}

float M::Log(float x, float b) { return float(std::log(double(x)) / std::log(double(b))); }
float M::Lb(float x) { return float(std::log2(double(x))); }
float M::Ln(float x) { return float(std::log(double(x))); }
float M::Lg(float x) { return float(std::log10(double(x))); }

bool M::IsPow2(float v) {
    int i = TruncateInt(v);
    // i & (i - 1) clears the lowest set bit, leaving zero only for a single bit: 8 & 7 is 0, 6 & 5
    // is 4.
    return i > 0 && (i & (i - 1)) == 0;
}

int M::CloPow2(float v) {
    int i = TruncateInt(v);
    if (i <= 1) return 1;
    std::uint32_t next = NextPow2(std::uint32_t(i)), prev = next >> 1;
    // The strict comparison sends ties upwards: 6 is 2 away from both 4 and 8 and gives 8. An
    // exact power equals next and is returned unchanged.
    return std::uint32_t(i) - prev < next - std::uint32_t(i) ? int(prev) : int(next);
}

int M::NxtPow2(float v) {
    int i = TruncateInt(v);
    if (i <= 1) return 1;
    return int(NextPow2(std::uint32_t(i)));
}

float M::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return NaN;
    // The lattice repeats every 256 cells: wrapping first keeps the cell index in range.
    double wx = double(x) - 256.0 * std::floor(double(x) / 256.0);
    double wy = double(y) - 256.0 * std::floor(double(y) / 256.0);
    double fx = std::floor(wx), fy = std::floor(wy);
    // The mask is still needed after wrapping: a tiny negative coordinate can round up to exactly
    // 256, which must become cell 0.
    int xi = int(fx) & 255, yi = int(fy) & 255;
    float xf = float(wx - fx), yf = float(wy - fy);
    float u = Fade(xf), v = Fade(yf);
    // Hashes of the four cell corners. The largest index is 255 + 255 + 1 = 511, the last entry of
    // the doubled table.
    int aa = kPerm[kPerm[xi] + yi], ab = kPerm[kPerm[xi] + yi + 1];
    int ba = kPerm[kPerm[xi + 1] + yi], bb = kPerm[kPerm[xi + 1] + yi + 1];
    // Each corner's gradient is applied to the offset from that corner, then blended along x and
    // y. On whole coordinates the offset at the only weighted corner is zero, so the result is
    // 0.5.
    float n = LerpUnc(LerpUnc(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u),
                      LerpUnc(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u), v);
    return (n + 1) * 0.5f;
}

int M::Fibonacci(int n) {
    if (n < 2) return n;
    // Unsigned, because wrapping is defined there while signed overflow is not.
    std::uint32_t a = 0, b = 1;
    for (int i = 2; i <= n; ++i) {
        std::uint32_t c = a + b;
        a = b;
        b = c;
    }
    return int(b);
}

int M::Factorial(int n) {
    std::uint32_t r = 1;
    // From 34! on, the product holds 32 factors of two and is 0 modulo 2^32, so the loop can stop
    // early. 12! is the largest factorial that fits an int.
    for (int k = 2; k <= n && r != 0; ++k) r *= std::uint32_t(k);
    return int(r);
}

float M::Permutation(int n, int k) { return float(Factorial(n)) / float(Factorial(n - k)); }

float M::Combination(int n, int k) {
    return float(Factorial(n)) / (float(Factorial(k)) * float(Factorial(n - k)));
}

// Magnitudes decide which value is reduced, so negative arguments terminate too.
int M::GCD(int a, int b) {
    // 64 bits also keep INT_MIN % -1 from overflowing. The result can be negative: GCD(4, -6) is
    // -2.
    std::int64_t x = a, y = b;
    while (x != 0 && y != 0) {
        if (std::llabs(x) > std::llabs(y))
            x %= y;
        else
            y %= x;
    }
    return int(x == 0 ? y : x);
}

int M::LCM(int a, int b) {
    // GCD(0, 0) is 0 and would be divided by below. With just one zero the product is 0 and so is
    // the result.
    if (a == 0 && b == 0) return 0;
    return int(std::int64_t(a) * b / GCD(a, b));
}

bool M::IsPrime(int n) {
    if (n <= 1) return false;
    if (n <= 3) return true;
    // A divisor up to n / 2 exists exactly when one up to sqrt(n) does.
    for (std::int64_t k = 2; k * k <= n; ++k)
        if (n % k == 0) return false;
    return true;
}

int M::Prime(int n) {
    if (n <= 0) return 2;
    int count = 0;
    // Counts odd primes from 3, so n = 1 gives 3 and n = 3 gives 7.
    for (int c = 3;; c += 2) {
        if (IsPrime(c) && ++count == n) return c;
    }
}

Vector2 M::QuadraticEquation(float a, float b, float c) {
    if (Abs(a) <= 0.001f) {
        if (Abs(b) <= 0.001f) return {NaN, NaN};
        return {-c / b, NaN};
    }
    float d = b * b - 4 * a * c;
    if (d < 0) return {NaN, NaN};
    float s = Sqrt(d);
    // x^2 - 3x + 2 has d = 1 and gives {2, 1}. The larger root comes first for positive a and
    // second for negative a; d = 0 gives the same root twice.
    return {(-b + s) / (2 * a), (-b - s) / (2 * a)};
}
