/*
 * Builds the local-to-pixel map either from a full transform chain or by extending a parent's map
 * with one child.
 */
#include "platform/render/ScreenTransform.h"

#include "platform/core/Transform.h"

namespace engine {

ScreenTransform ScreenTransform::Of(const Transform& t, float screenHeight) {
    Vector3 o = t.TransformPoint({0, 0, 0});
    // Subtracting the mapped origin leaves only the axis direction and length.
    Vector3 ex = t.TransformPoint({1, 0, 0}) - o;
    Vector3 ey = t.TransformPoint({0, 1, 0}) - o;
    // Flips y: on a 600-pixel screen an origin at height 100 gets ty = 500.
    return {ex.x, -ex.y, ey.x, -ey.y, o.x, screenHeight - o.y};
}

ScreenTransform ScreenTransform::Then(const Transform& child) const {
    Vector3 s = child.localScale();
    Quaternion q = child.localRotation();
    Vector2 ux{s.x, 0}, uy{0, s.y};
    if (q.x != 0 || q.y != 0 || q.z != 0) {  // most interface elements are not rotated
        ux = (q * Vector3(s.x, 0, 0)).xy();
        uy = (q * Vector3(0, s.y, 0)).xy();
    }
    Vector3 p = child.localPosition();
    // The axes go through the linear part only; the position also takes the parent's translation.
    return {a * ux.x + c * ux.y, b * ux.x + d * ux.y,    a * uy.x + c * uy.y,
            b * uy.x + d * uy.y, a * p.x + c * p.y + tx, b * p.x + d * p.y + ty};
}

}  // namespace engine
