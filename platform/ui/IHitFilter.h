#pragma once
// Implemented by a component that decides, point by point, whether its object takes a hit;
// when it says no, the ray passes on to the elements below.
#include "platform/math/Vector2.h"

namespace engine {

class IHitFilter {
public:
    virtual ~IHitFilter() = default;
    // screenPoint: pixels, origin bottom-left, y up.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

}  // namespace engine
