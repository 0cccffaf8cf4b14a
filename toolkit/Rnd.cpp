#include "toolkit/Rnd.h"

#include <random>

#include "toolkit/M.h"
#include "toolkit/Q.h"
#include "toolkit/Twister.h"

namespace {

// One generator for the whole game; seeded from the system on first use unless Seed came first.
Twister& Gen() {
    static Twister gen = [] {
        std::random_device rd;
        return Twister((std::uint64_t(rd()) << 32) ^ rd());
    }();
    return gen;
}

// Uniform in [0, span), span >= 1, without modulo bias. Spans that fit 32 bits (every int
// range) take Lemire's multiply-and-shift, which divides only on the rare rejection path.
std::uint64_t Below(std::uint64_t span) {
    if (span <= 0xFFFFFFFFu) {
        std::uint32_t s = std::uint32_t(span);
        std::uint64_t m = (Gen()() >> 32) * s;
        if (std::uint32_t(m) < s) {
            std::uint32_t threshold = (0u - s) % s;
            while (std::uint32_t(m) < threshold) m = (Gen()() >> 32) * s;
        }
        return m >> 32;
    }
    std::uint64_t threshold = (0 - span) % span;  // draws below 2^64 mod span are rejected
    for (;;) {
        std::uint64_t r = Gen()();
        if (r >= threshold) return r % span;
    }
}

constexpr std::uint64_t kValSteps = 1u << 24;  // Val is k / 2^24 for k in [0, 2^24]

}  // namespace

void Rnd::Seed(std::uint64_t seed) { Gen().Seed(seed); }

float Rnd::Val() { return float(Below(kValSteps + 1)) / float(kValSteps); }

float Rnd::Val1() { return Rng(-1.0f, 1.0f); }
int Rnd::ValI() { return Rng(0, 2); }
int Rnd::Val1I() { return Rng(-1, 2); }
int Rnd::Sign() { return Val() < 0.5f ? -1 : 1; }
bool Rnd::Bool() { return Val() < 0.5f; }
float Rnd::Ang() { return Val() * 360; }

// Weighted as a(1 - v) + b v so that v = 0 and v = 1 give a and b exactly; the clamp keeps
// rounding from stepping outside the bounds.
float Rnd::Rng(float a, float b) {
    float v = Val();
    return M::Clamp(a * (1 - v) + b * v, M::Min(a, b), M::Max(a, b));
}

std::int64_t Rnd::RngInt(std::int64_t a, std::int64_t b) {
    if (a == b) return a;
    if (a < b) return a + std::int64_t(Below(std::uint64_t(b - a)));
    return a - std::int64_t(Below(std::uint64_t(a - b)));
}

int Rnd::RngIn(int a, int b) {
    std::int64_t lo = M::Min(a, b), hi = M::Max(a, b);
    return int(RngInt(lo, hi + 1));
}

int Rnd::Idx(int n, int i) {
    int excluded = i >= 0 ? i : n - 1;
    if (n < 2) return 0;
    for (;;) {
        int r = Idx(n);
        if (r != excluded) return r;
    }
}

Vector3 Rnd::Pos(Vector3 a, Vector3 b) {
    float x = Rng(M::Min(a.x, b.x), M::Max(a.x, b.x));
    float y = Rng(M::Min(a.y, b.y), M::Max(a.y, b.y));
    float z = Rng(M::Min(a.z, b.z), M::Max(a.z, b.z));
    return {x, y, z};
}

Quaternion Rnd::Rot() {
    float x = Ang();
    float y = Ang();
    float z = Ang();
    return Q::Euler(x, y, z);
}

// Shoemake's method: three uniform values give a uniformly distributed unit quaternion.
Quaternion Rnd::RotUniform() {
    float u1 = Val(), u2 = Val(), u3 = Val();
    float a = M::Sqrt(1 - u1), b = M::Sqrt(u1);
    float t2 = 2 * M::PI * u2, t3 = 2 * M::PI * u3;
    return {a * M::RadSin(t2), a * M::RadCos(t2), b * M::RadSin(t3), b * M::RadCos(t3)};
}

Vector3 Rnd::InUnitSphere() {
    for (;;) {
        float x = Val1();
        float y = Val1();
        float z = Val1();
        Vector3 p{x, y, z};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

// Redrawn while (nearly) zero so that the result always has unit length.
Vector3 Rnd::OnUnitSphere() {
    for (;;) {
        Vector3 p = InUnitSphere();
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

Vector2 Rnd::InUnitCircle() {
    for (;;) {
        float x = Val1();
        float y = Val1();
        Vector2 p{x, y};
        if (p.sqrMagnitude() <= 1) return p;
    }
}

Vector2 Rnd::OnUnitCircle() {
    for (;;) {
        Vector2 p = InUnitCircle();
        if (p.sqrMagnitude() > 1e-6f) return p.normalized();
    }
}

Color Rnd::Col() {
    float r = Val();
    float g = Val();
    float b = Val();
    return {r, g, b, 1};
}

Color Rnd::ColA() {
    float h = Val();
    float s = Val();
    float v = Val();
    return Color::HSVToRGB(h, s, v);
}

Color Rnd::ColHSV(float hMin, float hMax, float sMin, float sMax, float vMin, float vMax,
                  float aMin, float aMax) {
    float h = Rng(hMin, hMax);
    float s = Rng(sMin, sMax);
    float v = Rng(vMin, vMax);
    float a = Rng(aMin, aMax);
    Color c = Color::HSVToRGB(h, s, v);
    c.a = a;
    return c;
}
