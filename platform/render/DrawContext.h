#pragma once
// What a graphic needs to know to draw itself into the frame's draw list.
#include <optional>

#include "platform/math/RectInt.h"
#include "platform/render/ScreenTransform.h"

namespace engine {

class Canvas;

struct DrawContext {
    float screenHeight = 0;
    // Product of the canvas groups above the graphic.
    float alpha = 1;
    // Set inside a RectMask2D (a scroll view's viewport): pixels, y down.
    std::optional<RectInt> clip;
    // The graphic's local space to screen pixels, y down.
    ScreenTransform toScreen;
    // Screen pixels per canvas unit (the root canvas's scale factor); text renders at fontSize * this.
    float canvasScale = 1;
    const Canvas* canvas = nullptr;
};

}  // namespace engine
