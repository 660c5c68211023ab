#pragma once
// Axis-aligned rectangle in whole pixels (draw-list clip rects, y down).

#include <algorithm>

namespace engine {

// Minimum corner and size; an empty rect (width or height <= 0) contains nothing.
struct RectInt {
    int x = 0, y = 0, width = 0, height = 0;

    constexpr int xMax() const { return x + width; }
    constexpr int yMax() const { return y + height; }
    constexpr bool empty() const { return width <= 0 || height <= 0; }
    // Includes the minimum edges and excludes the maximum ones, like Rect.
    constexpr bool Contains(int px, int py) const { return px >= x && px < xMax() && py >= y && py < yMax(); }

    // The overlap of a and b; empty (size 0) when they do not overlap.
    static constexpr RectInt Intersect(RectInt a, RectInt b) {
        int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        int x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }

    friend constexpr bool operator==(RectInt a, RectInt b) = default;
};

}  // namespace engine
