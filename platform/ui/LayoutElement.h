#pragma once
// Overrides the sizes a layout group measures for this element (a negative value leaves the
// measured one), or takes the element out of its parent's layout.
#include "platform/core/Behaviour.h"

namespace engine {

class LayoutElement : public Behaviour {
public:
    // Left where it is by the parent's layout group, and not counted in its size.
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    // Share of the space left over once every element has its preferred size.
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

}  // namespace engine
