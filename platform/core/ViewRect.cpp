#include "platform/core/ViewRect.h"

#include <cmath>

namespace engine {

namespace {
constexpr int kSlack = 2;  // pixels a screen may be off the shape and still be taken whole
}  // namespace

RectInt FitView(Vector2Int screen, Vector2Int shape) {
    const RectInt whole{0, 0, screen.x, screen.y};
    if (shape.x <= 0 || shape.y <= 0 || screen.x <= 0 || screen.y <= 0) return whole;
    const double aspect = static_cast<double>(shape.x) / shape.y;
    int width = static_cast<int>(std::lround(screen.y * aspect));
    int height = screen.y;
    if (width > screen.x) {  // wider shape than the screen: bars above and below
        width = screen.x;
        height = static_cast<int>(std::lround(screen.x / aspect));
    }
    if (screen.x - width <= kSlack && screen.y - height <= kSlack) return whole;
    return {(screen.x - width) / 2, (screen.y - height) / 2, width, height};
}

}  // namespace engine
