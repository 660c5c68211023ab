#pragma once
// Lays children out in one row (horizontal) or one column (vertical) with spacing between them.
// Along the row each child gets its preferred size, shrunk towards its minimum when space is
// short and grown by its flexible share when there is space to spare.
#include "platform/ui/LayoutGroup.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    // The group sets the children's sizes on this axis (else each keeps its own).
    bool childControlWidth = false;
    bool childControlHeight = false;
    // Children share the spare space on this axis (a flexible size of at least 1 each).
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

    Sizes Measure(int axis) const override;
    void Arrange(int axis) override;

private:
    bool Along(int axis) const { return axis == (vertical_ ? 1 : 0); }
    bool ControlsSize(int axis) const { return axis == 0 ? childControlWidth : childControlHeight; }
    // A child's sizes on the axis as this group sees them.
    Sizes ChildSizes(const RectTransform& child, int axis) const;

    bool vertical_;
};

}  // namespace engine
