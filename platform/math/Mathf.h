#pragma once
// Scalar helpers with the semantics the game's arithmetic was written against.
// All rounding goes through RoundToInt / Round: half to even, saturating.

#include <cmath>
#include <limits>

namespace engine {

// Float math in one place so every system rounds, clamps and interpolates the same way.
struct Mathf {
    static constexpr float PI = 3.14159265358979323846f;
    static constexpr float Deg2Rad = PI / 180.0f;
    static constexpr float Rad2Deg = 180.0f / PI;
    // The smallest positive float (a denormal), not machine epsilon: Approximately builds on it.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();

    static constexpr float Clamp(float value, float min, float max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr int Clamp(int value, int min, int max) {
        return value < min ? min : (value > max ? max : value);
    }
    static constexpr float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

    static constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where value lies between a and b, clamped to 0..1; 0 when the range is empty.
    static constexpr float InverseLerp(float a, float b, float value) {
        return a != b ? Clamp01((value - a) / (b - a)) : 0.0f;
    }
    // Hermite ease (3t^2 - 2t^3) on the clamped t.
    static constexpr float SmoothStep(float from, float to, float t) {
        t = Clamp01(t);
        t = -2.0f * t * t * t + 3.0f * t * t;
        return to * t + from * (1.0f - t);
    }
    // Steps current towards target by at most maxDelta without overshooting.
    static float MoveTowards(float current, float target, float maxDelta) {
        if (std::fabs(target - current) <= maxDelta) return target;
        return current + Sign(target - current) * maxDelta;
    }
    // Equal up to a relative error of 1e-6 (or a few denormals near zero).
    static bool Approximately(float a, float b) {
        float scale = Max(std::fabs(a), std::fabs(b));
        return std::fabs(b - a) < Max(1e-6f * scale, Epsilon * 8.0f);
    }
    // 1 for zero and positive values, so Sign never yields 0.
    static constexpr float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }
    // Wraps t into [0, length).
    static float Repeat(float t, float length) {
        return Clamp(t - std::floor(t / length) * length, 0.0f, length);
    }
    // Bounces t back and forth between 0 and length.
    static float PingPong(float t, float length) {
        t = Repeat(t, length * 2.0f);
        return length - std::fabs(t - length);
    }

    static float Abs(float f) { return std::fabs(f); }
    static constexpr int Abs(int i) { return i < 0 ? -i : i; }
    static constexpr float Min(float a, float b) { return a < b ? a : b; }
    static constexpr float Max(float a, float b) { return a > b ? a : b; }
    static constexpr int Min(int a, int b) { return a < b ? a : b; }
    static constexpr int Max(int a, int b) { return a > b ? a : b; }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }
    // Saturating like RoundToInt, so huge or NaN inputs never hit undefined conversions.
    static int FloorToInt(float f) { return RoundToInt(std::floor(f)); }
    static int CeilToInt(float f) { return RoundToInt(std::ceil(f)); }
    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float f) { return std::sin(f); }
    static float Cos(float f) { return std::cos(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }

    // Round half to even; beyond the int range gives INT_MAX / INT_MIN, NaN gives 0.
    static int RoundToInt(float f);
    static int RoundToInt(double d);
    // Toward zero; beyond the int range gives INT_MAX / INT_MIN, NaN gives 0.
    static int TruncToInt(float f);
    // a + b, held at INT_MAX / INT_MIN instead of overflowing.
    static int AddSaturated(int a, int b);
    // a - b, held the same way.
    static int SubtractSaturated(int a, int b);
    // Round half to even, kept as float (NaN and infinities pass through).
    static float Round(float f);

    // Classic 2D gradient noise mapped to [0, 1]; deterministic and continuous.
    static float PerlinNoise(float x, float y);
};

}  // namespace engine
