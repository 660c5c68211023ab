#pragma once
// The screen the game draws on, through the host.
#include <vector>

#include "platform/core/WindowMode.h"
#include "platform/math/Vector2Int.h"

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static void SetResolution(int width, int height, WindowMode mode);
    static WindowMode fullScreenMode();
    static std::vector<Vector2Int> resolutions();
    // The usable part of the display; 0 × 0 when the host does not know it.
    static Vector2Int displaySize();
};

}  // namespace engine
