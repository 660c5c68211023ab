#pragma once
// The tints a Selectable multiplies onto its target graphic's own colour in each state.
#include "platform/math/Color.h"

namespace engine {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Scales every tint (lets a state brighten past the graphic's own colour).
    float colorMultiplier = 1;
    // Seconds of real time a change of state blends over; 0 is instant.
    float fadeDuration = 0.1f;
};

}  // namespace engine
