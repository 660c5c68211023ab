/*
 * Sizes and places children along one line, with the same code serving rows and columns through
 * Along. ChildSizes supplies each child's minimum, preferred and flexible size to both Measure and
 * Arrange, so the two agree. Arrange works from the group's current rect, which must therefore be
 * settled on that axis first; along the line it calls Measure again to learn how much space is
 * spare or lacking.
 */
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace engine {

LayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, int axis) const {
    Sizes s;
    if (ControlsSize(axis)) {
        s.min = LayoutUtility::GetMinSize(child, axis);
        s.preferred = LayoutUtility::GetPreferredSize(child, axis);
        s.flexible = LayoutUtility::GetFlexibleSize(child, axis);
    } else {
        // The group may not resize this child, so its present size is both minimum and preferred
        // and it cannot shrink.
        s.min = s.preferred = axis == 0 ? child.rect().width : child.rect().height;
    }
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (expand) s.flexible = Mathf::Max(s.flexible, 1.0f);
    return s;
}

LayoutGroup::Sizes HorizontalOrVerticalLayoutGroup::Measure(int axis) const {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    Sizes total{pad, pad, 0};
    std::vector<RectTransform*> children = LayoutChildren();
    for (RectTransform* child : children) {
        Sizes s = ChildSizes(*child, axis);
        // Along the line the children's sizes add up; across it the largest child decides.
        if (Along(axis)) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = Mathf::Max(total.min, s.min + pad);
            total.preferred = Mathf::Max(total.preferred, s.preferred + pad);
            total.flexible = Mathf::Max(total.flexible, s.flexible);
        }
    }
    if (Along(axis) && !children.empty()) {
        // The check for children matters: the count is unsigned, and subtracting 1 from zero would
        // wrap to a huge number.
        float gaps = spacing * static_cast<float>(children.size() - 1);
        total.min += gaps;
        total.preferred += gaps;
    }
    total.preferred = Mathf::Max(total.min, total.preferred);
    return total;
}

void HorizontalOrVerticalLayoutGroup::Arrange(int axis) {
    RectTransform* self = rectTransform();
    float size = axis == 0 ? self->rect().width : self->rect().height;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool control = ControlsSize(axis);
    float alignment = AlignmentOnAxis(axis);
    std::vector<RectTransform*> children = LayoutChildren();

    if (!Along(axis)) {
        float inner = size - pad;
        for (RectTransform* child : children) {
            Sizes s = ChildSizes(*child, axis);
            // A flexible child fills the inner size, another stops at its preferred size, and
            // neither goes below its minimum. With inner 200 and preferred 120 a child that is not
            // flexible gets 120; with inner 80 and minimum 100 it gets 100 and overflows.
            float space = Mathf::Max(s.min, s.flexible > 0 ? inner : Mathf::Min(inner, s.preferred));
            float start = StartOffset(axis, space);
            if (control) {
                SetChild(*child, axis, start, space);
            } else {
                float own = axis == 0 ? child->rect().width : child->rect().height;
                // The child keeps its own size and is only aligned within its space.
                SetChild(*child, axis, start + (space - own) * alignment, -1);
            }
        }
        return;
    }

    Sizes total = Measure(axis);
    float pos = axis == 0 ? padding.left : padding.top;
    float perFlexible = 0;
    float surplus = size - total.preferred;
    if (surplus > 0) {
        if (total.flexible == 0) {
            // Nobody takes the surplus, so the whole row is aligned as a block; the padding is
            // taken off because StartOffset is given the size of the content alone.
            pos = StartOffset(axis, total.preferred - pad);
        } else {
            // With size 500, preferred 400 and flexible sizes 1 and 3, each unit is worth 25 and
            // the children grow by 25 and 75.
            perFlexible = surplus / total.flexible;
        }
    }
    // Short of space: every child shrinks from its preferred towards its minimum alike.
    float towardsPreferred = 0;
    // Equal totals would divide by zero. Otherwise size 250 between minimum 200 and preferred 300
    // gives 0.5, and a child with 50 and 90 gets 70. Below the total minimum the factor is 0 and
    // the children run past the end.
    if (total.min != total.preferred)
        towardsPreferred = Mathf::Clamp01((size - total.min) / (total.preferred - total.min));
    for (RectTransform* child : children) {
        Sizes s = ChildSizes(*child, axis);
        float childSize = Mathf::Lerp(s.min, s.preferred, towardsPreferred) + s.flexible * perFlexible;
        if (control) {
            SetChild(*child, axis, pos, childSize);
        } else {
            float own = axis == 0 ? child->rect().width : child->rect().height;
            SetChild(*child, axis, pos + (childSize - own) * alignment, -1);
        }
        // Advances by the allotted size even when the child kept its own, so the slots stay evenly
        // spaced.
        pos += childSize + spacing;
    }
}

}  // namespace engine
