#include "platform/text/FontMetrics.h"

namespace engine {

FontMetrics::~FontMetrics() = default;

float FontMetrics::Kerning(char32_t, char32_t, float) const { return 0; }

bool FontMetrics::IsWide(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF)     // hangul jamo
           || (cp >= 0x2E80 && cp <= 0xA4CF)  // CJK radicals, punctuation, kana, ideographs, Yi
           || (cp >= 0xAC00 && cp <= 0xD7A3)  // hangul syllables
           || (cp >= 0xF900 && cp <= 0xFAFF)  // compatibility ideographs
           || (cp >= 0xFE30 && cp <= 0xFE4F)  // compatibility forms
           || (cp >= 0xFF00 && cp <= 0xFF60)  // full-width forms
           || (cp >= 0xFFE0 && cp <= 0xFFE6)  // full-width signs
           || cp >= 0x20000;                  // supplementary ideographs
}

}  // namespace engine
