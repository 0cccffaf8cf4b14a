// M: float constants and pure scalar helpers (clamping, wrapping, rounding, easing, degree
// trigonometry, powers, small number theory, unit conversions) that the rest of the toolkit builds
// on.
#pragma once

#include <cmath>
#include <concepts>
#include <initializer_list>
#include <limits>
#include <span>

#include "toolkit/Types.h"

struct M {
    // Constants.
    static constexpr float PI = 3.1415927f;
    static constexpr float e = 2.7182817f;
    static constexpr float GoldenRatio = 1.618034f;
    static constexpr float Sqrt2 = 1.4142135f;
    static constexpr float Sqrt3 = 1.7320508f;
    static constexpr float Sqrt5 = 2.236068f;
    static constexpr float Sqrt6 = 2.4494898f;
    static constexpr float Sqrt7 = 2.6457512f;
    static constexpr float Sqrt8 = 2.828427f;
    static constexpr float DegRad = 0.017453292f;
    static constexpr float RadDeg = 57.29578f;
    static constexpr float KmMi = 0.6213712f;
    static constexpr float MiKm = 1.609344f;
    static constexpr float MFt = 3.28084f;
    static constexpr float FtM = 0.3048f;
    static constexpr float CmIn = 0.39370078f;
    static constexpr float InCm = 2.54f;
    static constexpr float KgLbs = 2.2046225f;
    static constexpr float LbsKg = 0.45359236f;
    static constexpr float LOz = 33.814022f;
    static constexpr float OzL = 0.02957353f;
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();  // 1.4e-45
    static constexpr float MaxVal = std::numeric_limits<float>::max();
    static constexpr float MinVal = std::numeric_limits<float>::lowest();
    static constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    static constexpr float NegInf = -std::numeric_limits<float>::infinity();
    static constexpr float PosInf = std::numeric_limits<float>::infinity();

    // Comparison, distance and ranges. The integer overloads are templates so that a call with
    // any float argument, e.g. Clamp(f, 0, 1), picks the float form instead of being ambiguous.
    static bool IsZero(float f, float d) { return Abs(f) <= d; }
    static bool Apx(float a, float b, float d) { return Abs(a - b) <= d; }
    static bool Apx(float a, float b);  // relative tolerance 1e-6, floor 8 * Epsilon
    static bool IsBet(float f, float a, float b) { return Min(a, b) <= f && f <= Max(a, b); }
    static float Dis(float a, float b) { return Abs(a - b); }
    static float Near(float f, float a, float b) {
        return Abs(f - a) < Abs(f - b) ? a : b;
    }  // tie: b
    static float Abs(float f) { return std::fabs(f); }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    template <std::integral I>
    static constexpr I Min(I a, I b) {
        return a < b ? a : b;
    }
    template <std::integral I>
    static constexpr I Max(I a, I b) {
        return a > b ? a : b;
    }
    static int Min(std::span<const int> vals);  // 0 when empty
    static float Min(std::span<const float> vals);
    static int Max(std::span<const int> arr);
    static float Max(std::span<const float> arr);
    static int Min(std::initializer_list<int> vals) {
        return Min(std::span<const int>(vals.begin(), vals.size()));
    }
    static float Min(std::initializer_list<float> vals) {
        return Min(std::span<const float>(vals.begin(), vals.size()));
    }
    static int Max(std::initializer_list<int> arr) {
        return Max(std::span<const int>(arr.begin(), arr.size()));
    }
    static float Max(std::initializer_list<float> arr) {
        return Max(std::span<const float>(arr.begin(), arr.size()));
    }
    static constexpr float Clamp(float f, float a, float b) { return f < a ? a : (f > b ? b : f); }
    template <std::integral I>
    static constexpr I Clamp(I f, I a, I b) {
        return f < a ? a : (f > b ? b : f);
    }
    static constexpr float Clamp(float f) { return Clamp(f, -1.0f, 1.0f); }
    static constexpr float ClampN(float f, float n) { return Clamp(f, 0.0f, n); }
    static constexpr float Clamp01(float f) { return Clamp(f, 0.0f, 1.0f); }
    static constexpr int ClampIdx(int idx, int n) { return Clamp(idx, 0, n - 1); }
    static float Remap(float f, float a, float b, float a2, float b2) {
        return (f - a) / (b - a) * (b2 - a2) + a2;
    }

    // Wrapping. A negative length wraps into [n, 0] instead of [0, n].
    static float Rep(float f, float n);
    static float Rep(float f, float a, float b) { return Rep(f - a, b - a) + a; }
    static int RepIdx(int idx, int n);  // into [0, n) for n > 0; 0 for n == 0
    static float PingPong(float f, float n);
    static float PingPong(float f, float a, float b) { return PingPong(f - a, b - a) + a; }

    // Rounding. Round sends exact halves to the even neighbour; Sgn rounds away from zero.
    static float Round(float x);
    static float Floor(float x);
    static float Ceil(float x);
    static float Truncate(float x) { return x >= 0 ? Floor(x) : Ceil(x); }
    static float Sgn(float x) { return x >= 0 ? Ceil(x) : Floor(x); }
    // Integer forms saturate at the int range (NaN gives 0) instead of overflowing.
    static int RoundInt(float f);
    static int FloorInt(float f);
    static int CeilInt(float f);
    static int TruncateInt(float x);
    static int SgnInt(float x);
    static float BaseRound(float x, float b, float c = 0) { return Round((x - c) / b) * b + c; }
    static float BaseFloor(float x, float b, float c = 0) { return Floor((x - c) / b) * b + c; }
    static float BaseCeil(float x, float b, float c = 0) { return Ceil((x - c) / b) * b + c; }

    // Interpolation and easing: a = start, b = end, t = parameter.
    static float Lerp(float a, float b, float t) {
        return t < 0 ? a : (t > 1 ? b : (b - a) * t + a);
    }
    static float UncLerp(float a, float b, float t) { return (b - a) * t + a; }
    static float InvLerp(float a, float b, float t);  // limited to [0, 1]
    static float InvUncLerp(float a, float b, float t) { return (t - a) / (b - a); }
    static float SmoothStep(float a, float b, float t) {
        return t < 0 ? a : (t > 1 ? b : UncSmoothStep(a, b, t));
    }
    static float UncSmoothStep(float a, float b, float t) {
        return (b - a) * t * t * (3 - 2 * t) + a;
    }
    static float SuperLerp(float a, float b, float a2, float b2, float t);
    static float UncSuperLerp(float a, float b, float a2, float b2, float t) {
        return (b - a) * (t - a2) / (b2 - a2) + a;
    }
    static float DegLerp(float t, std::span<const float> arr);  // de Casteljau; 0 when empty
    static float DegLerp(float t, std::initializer_list<float> arr) {
        return DegLerp(t, std::span<const float>(arr.begin(), arr.size()));
    }
    static float Sinerp(float a, float b, float t);  // eases out
    static float Coserp(float a, float b,
                        float t);  // eases in: (b - a) * (1 - cos(t * pi / 2)) + a
    static float SinLerp(float a, float b, float t);  // a to b and back to a
    static float Berp(float a, float b, float t);     // overshoots and settles
    static float Bounce(float a, float b, float t);
    // Moves a towards b by at most d; b itself once within d. A negative d moves away.
    static float Move(float a, float b, float d);

    // Trigonometry in degrees.
    static float Sin(float f);
    static float Cos(float f);
    static float Tan(float f);
    static float Csc(float f) { return 1.0f / Sin(f); }
    static float Sec(float f) { return 1.0f / Cos(f); }
    static float Cot(float f) { return 1.0f / Tan(f); }
    static float Asin(float f);
    static float Acos(float f);
    static float Atan(float f);
    static float Acsc(float f) { return Asin(1.0f / f); }
    static float Asec(float f) { return Acos(1.0f / f); }
    static float Acot(float f) { return Atan(1.0f / f); }
    static float Atan2(float y, float x);
    // The same in radians.
    static float RadSin(float f);
    static float RadCos(float f);
    static float RadTan(float f);
    static float RadCsc(float f) { return 1.0f / RadSin(f); }
    static float RadSec(float f) { return 1.0f / RadCos(f); }
    static float RadCot(float f) { return 1.0f / RadTan(f); }
    static float RadAsin(float f);
    static float RadAcos(float f);
    static float RadAtan(float f);
    static float RadAcsc(float f) { return RadAsin(1.0f / f); }
    static float RadAsec(float f) { return RadAcos(1.0f / f); }
    static float RadAcot(float f) { return RadAtan(1.0f / f); }
    static float RadAtan2(float y, float x);

    // Powers, roots and logarithms.
    static float Pow(float b, float n);
    static float Pow10(float n) { return Pow(10, n); }
    static float Pow2(float n) { return Pow(2, n); }
    static float PowNeg1(float n) { return Pow(-1, n); }  // NaN for a non-integer n
    static float Exp(float n);
    static float Sqrt(float x);
    static float Cbrt(float x);
    static float NthRoot(float x, int n);
    static float Log(float x, float b);
    static float Lb(float x);
    static float Ln(float x);
    static float Lg(float x);
    static bool IsPow2(float v);  // v truncated to an integer first
    static int CloPow2(float v);  // nearest power of two, ties to the larger; 0 for v < 1
    static int NxtPow2(float v);  // smallest power of two not below v; 0 for v < 1
    static float PerlinNoise(float x,
                             float y);  // gradient noise, about 0..1, 0.5 on whole coordinates

    // Number theory. Integer results wrap silently on overflow: meant for small arguments.
    static int Fibonacci(int n);
    static int Factorial(int n);
    static float Permutation(int n, int k);
    static float Combination(int n, int k);
    static int GCD(int a, int b);
    static int LCM(int a, int b);
    static bool IsPrime(int n);
    static int Prime(int n);  // the (n + 1)-th prime; 2 for n <= 0
    // Roots of a*x^2 + b*x + c = 0; NaN for a missing root; a linear equation when |a| <= 0.001.
    static Vector2 QuadraticEquation(float a, float b, float c);

    // Temperature conversions.
    static float Ck(float f) { return f + 273.15f; }
    static float Cf(float f) { return f * 9 / 5 + 32; }
    static float Kc(float f) { return f - 273.15f; }
    static float Kf(float f) { return (f - 273.15f) * 9 / 5 + 32; }
    static float Fc(float f) { return (f - 32) * 5 / 9; }
    static float Fk(float f) { return (f - 32) * 5 / 9 + 273.15f; }
};
