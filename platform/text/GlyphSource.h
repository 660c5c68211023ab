#pragma once
// Rasterised glyphs for drawing text; the desktop host offers one, the headless host none.
#include "platform/math/Rect.h"
#include "platform/render/Texture.h"

namespace engine {

struct GlyphImage {
    TextureId texture = 0;
    Rect uv;   // 0..1 in the texture, y down
    Rect box;  // pixels relative to the pen on the baseline, y down (its top is negative)
};

class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual GlyphImage Glyph(char32_t cp, int pixelSize, bool bold) = 0;
};

}  // namespace engine
