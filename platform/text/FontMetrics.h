#pragma once
// What the text layout needs to know about a font: advances, glyph boxes, kerning and vertical metrics.

#include "platform/math/Rect.h"

namespace engine {

// One glyph at one size. The box is relative to the pen on the baseline, y down (so its top is negative).
struct GlyphMetrics {
    float advance = 0;
    Rect box;
};

// Implemented by the desktop font (FreeType) and by FixedFontMetrics for headless runs and tests.
class FontMetrics {
public:
    virtual ~FontMetrics();

    virtual GlyphMetrics Glyph(char32_t cp, float size, bool bold) const = 0;
    // Added to the pen between left and right (negative pulls them together).
    virtual float Kerning(char32_t left, char32_t right, float size) const;
    virtual float Ascent(float size) const = 0;
    // Positive: the distance from the baseline down to the lowest descender.
    virtual float Descent(float size) const = 0;
    // Baseline-to-baseline distance before any extra line spacing.
    virtual float LineHeight(float size) const = 0;

    // Characters set at full width (CJK, kana, hangul, full-width forms): the line breaker may break around
    // them and fixed metrics give them a full em.
    static bool IsWide(char32_t cp);
};

}  // namespace engine
