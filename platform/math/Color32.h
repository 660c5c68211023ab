#pragma once
// RGBA colour with byte channels, as stored in images and hex strings.

#include <cstdint>

#include "platform/math/Color.h"

namespace engine {

// Converts to and from Color; float channels are clamped and rounded half to even.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
    Color32(Color c)  // NOLINT: implicit, as colours mix freely in drawing code
        : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    friend constexpr bool operator==(Color32 x, Color32 y) = default;

private:
    static uint8_t ToByte(float f) {
        return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f));
    }
};

}  // namespace engine
