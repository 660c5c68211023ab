#pragma once
// The smallest axis-aligned rectangle around the points added so far.

#include <algorithm>
#include <optional>

#include "platform/math/Rect.h"

namespace engine {

class PointBounds {
public:
    void Add(Vector2 p) {
        if (!any_) {
            min_ = max_ = p;
            any_ = true;
            return;
        }
        min_ = {std::min(min_.x, p.x), std::min(min_.y, p.y)};
        max_ = {std::max(max_.x, p.x), std::max(max_.y, p.y)};
    }
    bool Empty() const { return !any_; }
    // The rectangle, or nothing when no point was added.
    std::optional<Rect> Box() const {
        if (!any_) return std::nullopt;
        return Rect::MinMaxRect(min_.x, min_.y, max_.x, max_.y);
    }

private:
    bool any_ = false;
    Vector2 min_, max_;
};

}  // namespace engine
