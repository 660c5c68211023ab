#pragma once
// Linear RGBA colour with float channels in 0..1.

#include <string>
#include <string_view>

#include "platform/math/Mathf.h"

namespace engine {

// Value type; == is approximate (squared channel distance below 1e-10). Alpha defaults to opaque.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // The warm yellow (not pure 1,1,0) the game's palette was picked against.
    static constexpr Color yellow() { return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }
    static constexpr Color cyan() { return {0, 1, 1, 1}; }
    static constexpr Color magenta() { return {1, 0, 1, 1}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }

    static constexpr Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    friend constexpr Color operator*(Color x, Color y) {
        return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
    }
    friend constexpr Color operator*(Color x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Color operator*(float s, Color x) { return x * s; }
    friend constexpr bool operator==(Color x, Color y) {
        float dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b, da = x.a - y.a;
        return dr * dr + dg * dg + db * db + da * da < 1e-10f;
    }

    // Opaque colour from hue (wraps), saturation and value, all 0..1.
    static Color HSVToRGB(float h, float s, float v);
    // Hue, saturation and value in 0..1 of rgb (alpha ignored).
    static void RGBToHSV(Color rgb, float& h, float& s, float& v);
    // Parses "#RRGGBB" or "#RRGGBBAA" (any case); leaves out untouched and returns false otherwise.
    static bool FromHex(std::string_view text, Color& out);
    // "RRGGBB" in upper case, channels clamped and rounded to bytes.
    std::string ToHex() const;
};

}  // namespace engine
