/*
 * Derives glyph sizes from the character's width class and the font size: 'A' at 20 advances 10.
 */
#include "platform/text/FixedFontMetrics.h"

namespace engine {

GlyphMetrics FixedFontMetrics::Glyph(char32_t cp, float size, bool) const {
    float advance = IsWide(cp) ? size : size / 2;
    float ascent = Ascent(size);
    return {advance, Rect::MinMaxRect(0, -ascent, advance, Descent(size))};
}

}  // namespace engine
