#pragma once
// Space kept free inside a layout group's rect, per edge, in canvas units.
namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;

    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

}  // namespace engine
