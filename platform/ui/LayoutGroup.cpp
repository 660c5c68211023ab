/*
 * Decides when a group's children need laying out and writes their rects, while the derived
 * class's Measure and Arrange supply the sizes and places. OnEnable and LateUpdate go through
 * LayoutIfNeeded, which lets a fitter resize the object, then calls Rebuild if dirty_ is set or
 * the size signature differs from the stored one. Rebuild arranges widths, then heights, with
 * SetChild writing the rects, and then descends into child groups. placed_ remembers what was last
 * written, and laying_ stops re-entry.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>

#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/LayoutUtility.h"
#include "platform/ui/RectTransform.h"

namespace engine {

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    RectTransform* self = rectTransform();
    if (!self) return out;
    for (int i = 0, n = self->childCount(); i < n; ++i) {
        auto* rt = dynamic_cast<RectTransform*>(self->GetChild(i));
        if (rt && rt->gameObject()->activeSelf() && !LayoutUtility::IgnoresLayout(*rt)) out.push_back(rt);
    }
    return out;
}

// Relies on TextAnchor counting in rows of three from the upper left: value 5 gives 5 % 3 = 2, so
// 1 across, and 5 / 3 = 1, so 0.5 down.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return (axis == 0 ? a % 3 : a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpace) const {
    RectTransform* self = rectTransform();
    float available = self ? (axis == 0 ? self->rect().width : self->rect().height) : 0;
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    // With 200 available, padding of 10 at both ends and a block of 100, the surplus is 80 and
    // centring starts the block at 10 + 40 = 50. An oversized block makes the surplus negative, so
    // centring moves its start back before the padding.
    float surplus = available - requiredSpace - pad;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChild(RectTransform& child, int axis, float pos, float size) {
    bool setSize = size >= 0;
    if (!setSize) size = axis == 0 ? child.rect().width : child.rect().height;
    // Anchored at the top-left corner: x grows to the right, y downwards from the top edge.
    float pivot = axis == 0 ? child.pivot().x : child.pivot().y;
    // A height of 40 placed 10 below the top with pivot 0.5 gives -10 - 20 = -30.
    float anchored = axis == 0 ? pos + size * pivot : -pos - size * (1 - pivot);
    Placed& p = placed_[child.GetInstanceID()];
    if (p.set[axis] && p.position[axis] == anchored && (!setSize || p.size[axis] == size)) return;
    p.set[axis] = true;
    p.position[axis] = anchored;
    p.size[axis] = size;
    Vector2 lo = child.anchorMin(), hi = child.anchorMax();
    (axis == 0 ? lo.x : lo.y) = axis == 0 ? 0.0f : 1.0f;
    (axis == 0 ? hi.x : hi.y) = axis == 0 ? 0.0f : 1.0f;
    // Anchors go before the size: once they meet along the axis, the size delta equals the size.
    child.setAnchorMin(lo);
    child.setAnchorMax(hi);
    if (setSize) {
        child.SetSizeWithCurrentAnchors(
            axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
    }
    Vector2 a = child.anchoredPosition();
    (axis == 0 ? a.x : a.y) = anchored;
    child.setAnchoredPosition(a);
}

// Child positions are left out, so moving a child does not by itself cause a layout.
std::vector<float> LayoutGroup::Signature() const {
    std::vector<float> sig;
    RectTransform* self = rectTransform();
    if (!self) return sig;
    sig.push_back(self->rect().width);
    sig.push_back(self->rect().height);
    for (RectTransform* child : LayoutChildren()) {
        sig.push_back(static_cast<float>(child->GetInstanceID()));
        for (int axis = 0; axis < 2; ++axis) {
            sig.push_back(LayoutUtility::GetMinSize(*child, axis));
            sig.push_back(LayoutUtility::GetPreferredSize(*child, axis));
            sig.push_back(LayoutUtility::GetFlexibleSize(*child, axis));
            sig.push_back(axis == 0 ? child->rect().width : child->rect().height);
            sig.push_back(axis == 0 ? child->pivot().x : child->pivot().y);
        }
    }
    return sig;
}

void LayoutGroup::OnEnable() {
    dirty_ = true;
    LayoutIfNeeded();
}

void LayoutGroup::LayoutIfNeeded() {
    if (laying_ || !isActiveAndEnabled()) return;
    if (ContentSizeFitter* fitter = GetComponent<ContentSizeFitter>(); fitter && fitter->enabled())
        fitter->Apply();
    if (!dirty_ && Signature() == signature_) return;
    Rebuild();
}

void LayoutGroup::Rebuild() {
    if (laying_ || !rectTransform()) return;
    laying_ = true;
    std::vector<RectTransform*> children = LayoutChildren();
    // Drops children that left the layout, so one that comes back is written again even at its old
    // place.
    std::erase_if(placed_, [&](const auto& entry) {
        return std::none_of(children.begin(), children.end(),
                            [&](const RectTransform* c) { return c->GetInstanceID() == entry.first; });
    });
    Arrange(0);
    Arrange(1);
    laying_ = false;
    dirty_ = false;
    // Children that are groups themselves lay out now at their new sizes, not a frame later.
    for (RectTransform* child : children) {
        if (LayoutGroup* inner = child->gameObject()->GetComponent<LayoutGroup>()) inner->LayoutIfNeeded();
    }
    // Taken after the inner groups have run, so size changes they made do not count as new at the
    // next check.
    signature_ = Signature();
    dirty_ = false;
}

}  // namespace engine
