#pragma once
// Blending straight into 32-bit window pixels, for the software renderer's two costliest steps:
// a translucent fill over the whole screen (a dim behind a panel) and laying a kept layer over a
// moving background. SDL's own blend loops do one channel at a time; these do two at once.
#include <SDL.h>

#include "platform/math/Color32.h"

namespace engine {

class SurfaceBlend {
public:
    // The surface has 8-bit channels in 32 bits with the colour in the low three bytes (the window
    // formats of X11, Wayland, Windows and the offscreen driver); others are left to SDL.
    static bool Supports(const SDL_Surface* surface);
    // A colour with coverage `color.a`, laid over the part of `rect` within `clip` and the surface.
    static void Fill(SDL_Surface* surface, const SDL_Rect& rect, const SDL_Rect& clip, Color32 color);
    // Lays premultiplied ARGB pixels over `count` pixels of a row: each becomes top + pixel ×
    // (1 − top's coverage). The rows must not overlap (the loops are vectorised on that promise).
    static void OverRow(Uint32* __restrict row, const Uint32* __restrict top, int count);
    // The same with one pixel over all of them.
    static void OverRow(Uint32* __restrict row, Uint32 top, int count);
    // One premultiplied pixel over another.
    static Uint32 Over(Uint32 top, Uint32 below) {
        const Uint32 keep = 255 - (top >> 24);
        Uint32 rb = (below & 0x00FF00FFu) * keep;
        Uint32 ag = ((below >> 8) & 0x00FF00FFu) * keep;
        // x / 255, rounded, for two 16-bit lanes at once.
        rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        ag = (ag + 0x00800080u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
        return top + (rb | ag);
    }
    // A straight colour as a premultiplied ARGB pixel.
    static Uint32 Premultiply(Color32 color);
};

}  // namespace engine
