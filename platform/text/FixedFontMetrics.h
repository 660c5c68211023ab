#pragma once
// Font metrics without a font, so headless layout gives exact sizes tests can assert on.

#include "platform/text/FontMetrics.h"

namespace engine {

// At font size s: a wide character (FontMetrics::IsWide) advances s, any other s / 2, bold adds nothing;
// ascent 0.8 s, descent 0.2 s, line height s; every glyph box spans [0, -ascent] to [advance, descent];
// no kerning.
class FixedFontMetrics : public FontMetrics {
public:
    GlyphMetrics Glyph(char32_t cp, float size, bool bold) const override;
    float Ascent(float size) const override { return 0.8f * size; }
    float Descent(float size) const override { return 0.2f * size; }
    float LineHeight(float size) const override { return size; }
};

}  // namespace engine
