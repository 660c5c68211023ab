#pragma once
// The pixels a rect covers, from its rounded edges: two rects that share an edge share it on
// screen too (rounding position and size apart leaves a one-pixel seam between the pieces of a
// nine-sliced panel).
#include <SDL.h>

#include <cmath>

namespace engine {

inline SDL_Rect PixelEdges(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    return {x0, y0, static_cast<int>(std::lround(r.x + r.w)) - x0, static_cast<int>(std::lround(r.y + r.h)) - y0};
}

}  // namespace engine
