/*
 * Implements rounding, int conversion that saturates, and 2D gradient noise. The int functions
 * compute in double or int64_t first and narrow only in SaturateToInt. PerlinNoise finds the cell
 * around a point, hashes its four corners through kPerm and blends their gradients. The table is a
 * compile-time constant and no state is kept, so equal inputs give equal results.
 */
#include "platform/math/Mathf.h"

#include <array>
#include <climits>
#include <cstdint>

namespace engine {

namespace {

// Half-to-even rounding done in double, where every float and the int limits are exact.
double RoundHalfEven(double d) {
    double r = std::floor(d);
    double frac = d - r;
    // An exact half moves up only from an odd floor: 2.5 stays at 2, 3.5 goes to 4, and -2.5 has
    // floor -3 and goes to -2.
    if (frac > 0.5 || (frac == 0.5 && std::fmod(r, 2.0) != 0.0)) r += 1.0;
    return r;
}

int SaturateToInt(double r) {
    if (std::isnan(r)) return 0;
    // The range checks must precede the cast, which is undefined for values that do not fit.
    // -2147483648 itself fits, hence the strict comparison below.
    if (r >= 2147483648.0) return INT_MAX;
    if (r < -2147483648.0) return INT_MIN;
    return static_cast<int>(r);
}

// Our own fixed shuffle of 0..255 (xorshift-driven), doubled so lookups never wrap.
constexpr std::array<uint8_t, 512> MakePermutation() {
    std::array<uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = static_cast<uint8_t>(i);
    uint32_t s = 0x9E3779B9u;
    // Swaps each entry with one at or below it, so p remains a permutation. Changing the seed or
    // shifts changes all noise output.
    for (int i = 255; i > 0; --i) {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        int j = static_cast<int>(s % static_cast<uint32_t>(i + 1));
        uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<uint8_t, 512> twice{};
    for (int i = 0; i < 512; ++i) twice[i] = p[i & 255];
    return twice;
}
constexpr std::array<uint8_t, 512> kPerm = MakePermutation();

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without visible
// creases.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// Dot of the lattice gradient picked by hash with the offset (x, y).
float Gradient(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

// Lattice cell of c modulo 256 and the offset inside it; fmod keeps huge inputs well defined.
int Cell(float c, float& frac) {
    double f = std::floor(static_cast<double>(c));
    frac = static_cast<float>(static_cast<double>(c) - f);
    double m = std::fmod(f, 256.0);
    // fmod keeps the sign of its input, so negative cells are shifted up: c = -0.25 has floor -1,
    // giving cell 255 and offset 0.75.
    if (m < 0) m += 256.0;
    return static_cast<int>(m);
}

}  // namespace

int Mathf::RoundToInt(float f) { return SaturateToInt(RoundHalfEven(f)); }

int Mathf::RoundToInt(double d) { return SaturateToInt(RoundHalfEven(d)); }

int Mathf::TruncToInt(float f) { return SaturateToInt(std::trunc(static_cast<double>(f))); }

int Mathf::AddSaturated(int a, int b) {
    // The 64-bit sum cannot overflow and is small enough for double to hold exactly.
    return SaturateToInt(static_cast<double>(static_cast<int64_t>(a) + static_cast<int64_t>(b)));
}

int Mathf::SubtractSaturated(int a, int b) {
    return SaturateToInt(static_cast<double>(static_cast<int64_t>(a) - static_cast<int64_t>(b)));
}

float Mathf::Round(float f) {
    if (!std::isfinite(f)) return f;
    return static_cast<float>(RoundHalfEven(f));
}

float Mathf::PerlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    float fx = 0, fy = 0;
    int xi = Cell(x, fx);
    int yi = Cell(y, fy);
    float u = Fade(fx);
    float v = Fade(fy);
    // a and b reach at most 255 + 255 = 510, so the a + 1 and b + 1 lookups stay within the 512
    // entries.
    int a = kPerm[xi] + yi;
    int b = kPerm[xi + 1] + yi;
    float bottom = LerpUnclamped(Gradient(kPerm[a], fx, fy), Gradient(kPerm[b], fx - 1.0f, fy), u);
    float top =
        LerpUnclamped(Gradient(kPerm[a + 1], fx, fy - 1.0f), Gradient(kPerm[b + 1], fx - 1.0f, fy - 1.0f), u);
    float n = LerpUnclamped(bottom, top, v);
    // At whole-number coordinates the offsets and weights are 0, so n is 0 and the result is 0.5.
    return Clamp01(0.5f + 0.5f * n);
}

}  // namespace engine
