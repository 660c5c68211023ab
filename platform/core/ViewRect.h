#pragma once
// Where the game's picture lies in a window of another shape: the largest rect of the authored
// shape, centred, with bars beside or above it.
#include "platform/math/RectInt.h"
#include "platform/math/Vector2Int.h"

namespace engine {

// Pixels, y down. The whole screen when no shape is given, or when the screen's own shape is
// within a couple of pixels of it (1366 × 768 is 16:9 to the eye; a 1 px bar would only flicker).
RectInt FitView(Vector2Int screen, Vector2Int shape);

}  // namespace engine
