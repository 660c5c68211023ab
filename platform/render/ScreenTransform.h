#pragma once
// The 2D affine map from an element's local space (y up) to screen pixels (y down), computed once
// per element per frame so its vertices need no walk up the transform chain.
#include "platform/math/Vector2.h"

namespace engine {

class Transform;

// screen = (a*x + c*y + tx, b*x + d*y + ty).
struct ScreenTransform {
    float a = 1, b = 0, c = 0, d = -1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Local space of `t` (through its whole chain; world = screen pixels, y up) to pixels y down.
    static ScreenTransform Of(const Transform& t, float screenHeight);
    // This map after the child's own local position, rotation and scale.
    ScreenTransform Then(const Transform& child) const;
    // False when an axis collapsed (zero scale): nothing drawn there can be seen or hit.
    bool degenerate() const { return a * d - b * c == 0; }
};

}  // namespace engine
