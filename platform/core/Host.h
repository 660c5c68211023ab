#pragma once
// What the engine needs from the machine it runs on: the screen, the window, fonts, quitting,
// and a place to show each finished frame. The headless host serves tests; the SDL host the desktop.
#include <vector>

#include "platform/core/WindowMode.h"
#include "platform/math/Vector2Int.h"

namespace engine {

class AudioBackend;
class Engine;
class FontMetrics;
class GlyphSource;
class TextureLoader;

class Host {
public:
    virtual ~Host() = default;
    // Drawable size in pixels.
    virtual Vector2Int ScreenSize() const = 0;
    virtual void SetResolution(int width, int height, WindowMode mode) = 0;
    virtual WindowMode windowMode() const = 0;
    // Resolutions the display offers, smallest first.
    virtual std::vector<Vector2Int> resolutions() const { return {ScreenSize()}; }
    // The part of the display a window may use (without task bars); 0 × 0 when not known.
    virtual Vector2Int displaySize() const { return {0, 0}; }
    virtual void Quit() = 0;
    virtual const FontMetrics& fontMetrics() const = 0;
    // Rasterised glyphs for labels; null on a host without a font renderer (labels draw plain boxes).
    virtual GlyphSource* glyphSource() { return nullptr; }
    // Loads images for sprites; null when the host has none.
    virtual TextureLoader* textureLoader() { return nullptr; }
    virtual AudioBackend& audio() = 0;
    // Called at the very end of each frame, after the draw list is built.
    virtual void EndFrame(Engine& /*engine*/) {}
};

}  // namespace engine
