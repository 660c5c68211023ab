#pragma once
// Clips the graphics below it to its rect (a scroll view's viewport); nested masks intersect.
#include <optional>

#include "platform/core/Behaviour.h"
#include "platform/math/RectInt.h"
#include "platform/render/ScreenTransform.h"

namespace engine {

class RectMask2D : public Behaviour {
public:
    ~RectMask2D() override;

    // Its rect's screen bounds, pixels y down, for the given local-to-screen map.
    RectInt ClipRect(const ScreenTransform& toScreen) const;
    RectInt ClipRect() const;
};

}  // namespace engine
