/*
 * Resizes a rect to the minimum or preferred size LayoutUtility reports, then lets a layout group
 * on the same object arrange itself at that size.
 */
#include "platform/ui/ContentSizeFitter.h"

#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace engine {

void ContentSizeFitter::Apply() {
    auto* rt = dynamic_cast<RectTransform*>(transform());
    if (!rt) return;
    for (int axis = 0; axis < 2; ++axis) {
        FitMode mode = axis == 0 ? horizontalFit : verticalFit;
        if (mode == FitMode::Unconstrained) continue;
        // Measured inside the loop, after the width has been applied, so the height is asked for
        // at the new width.
        float wanted = mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rt, axis)
                                                : LayoutUtility::GetPreferredSize(*rt, axis);
        float now = axis == 0 ? rt->rect().width : rt->rect().height;
        // Once the size has settled, the per-frame call leaves the rect alone.
        if (wanted != now) {
            rt->SetSizeWithCurrentAnchors(
                axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, wanted);
        }
    }
}

void ContentSizeFitter::LateUpdate() {
    Apply();
    // The group on this object lays out at the new size in this same frame.
    if (LayoutGroup* group = GetComponent<LayoutGroup>()) group->LayoutIfNeeded();
}

}  // namespace engine
