#pragma once
// Questions tests ask of a built draw list: what covers a pixel, where an object was drawn.
#include <optional>
#include <vector>

#include "platform/math/Color32.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/DrawList.h"

namespace engine {

// One quad covering the probed point, in draw order (the last one is on top).
struct DrawHit {
    int sourceId = 0;
    // The quad's colour interpolated at the point.
    Color32 color;
    TextureId texture = 0;
};

class DrawListQuery {
public:
    // Quads whose triangles cover the point (pixels, y down), respecting clip rects, bottom first.
    static std::vector<DrawHit> At(const DrawList& list, Vector2 point);
    // The topmost one, if any.
    static std::optional<DrawHit> TopAt(const DrawList& list, Vector2 point);
    // Bounding box (pixels, y down, before clipping) of every quad drawn by the source; empty when none.
    static std::optional<Rect> Bounds(const DrawList& list, int sourceId);
    static int QuadCount(const DrawList& list, int sourceId);
    // Index of the first quad drawn by the source (draw order), -1 when none.
    static int FirstQuad(const DrawList& list, int sourceId);
};

}  // namespace engine
