/*
 * Maps a mask's local rect to whole screen pixels through its four corners, and drops cached
 * component pointers when a mask is destroyed.
 */
#include "platform/ui/RectMask2D.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectMask2D::~RectMask2D() {
    // Matters when the object outlives the mask: its RectTransform would otherwise keep a stale
    // pointer in its cached parts.
    if (gameObject() && !gameObject()->IsDestroying()) {
        if (auto* rt = RectTransform::Of(transform())) rt->ForgetParts();
    }
}

RectInt RectMask2D::ClipRect(const ScreenTransform& toScreen) const {
    auto* rt = RectTransform::Of(transform());
    if (!rt) return {};
    Rect r = rt->rect();
    Vector2 p[4] = {toScreen.Apply({r.xMin(), r.yMin()}), toScreen.Apply({r.xMin(), r.yMax()}),
                    toScreen.Apply({r.xMax(), r.yMax()}), toScreen.Apply({r.xMax(), r.yMin()})};
    // Under rotation this gives the enclosing upright box, which is larger than the rect.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    int left = static_cast<int>(std::lround(x0)), top = static_cast<int>(std::lround(y0));
    // Rounds edges rather than the width: 10.4 to 20.6 gives left 10 and width 11, so rects
    // sharing an edge stay flush.
    return {left, top, static_cast<int>(std::lround(x1)) - left, static_cast<int>(std::lround(y1)) - top};
}

RectInt RectMask2D::ClipRect() const {
    float height = static_cast<float>(Engine::current().viewSize().y);
    return ClipRect(ScreenTransform::Of(*transform(), height));
}

}  // namespace engine
