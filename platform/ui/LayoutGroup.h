#pragma once
// Base of the layout groups: measures its children, then places them inside its rect (less the
// padding). It lays out when its children or sizes change, checked each LateUpdate, and only
// moves a child whose place changed, so a child's own animation is not undone every frame.
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/IRectTransformListener.h"
#include "platform/ui/RectOffset.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

class RectTransform;

class LayoutGroup : public Behaviour, public IRectTransformListener {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // What the group asks of its own parent along an axis (0 horizontal, 1 vertical), padding included.
    float minSize(int axis) const { return Measure(axis).min; }
    float preferredSize(int axis) const { return Measure(axis).preferred; }
    float flexibleSize(int axis) const { return Measure(axis).flexible; }

    // Lays out now if anything changed since the last layout (a fitter on this object goes first).
    void LayoutIfNeeded();
    // Lays out now, whatever changed.
    void Rebuild();

    void OnRectTransformDimensionsChange() override { dirty_ = true; }
    void OnTransformChildrenChanged() override { dirty_ = true; }

protected:
    struct Sizes {
        float min = 0, preferred = 0, flexible = 0;
    };

    void OnEnable() override;
    void LateUpdate() override { LayoutIfNeeded(); }

    virtual Sizes Measure(int axis) const = 0;
    // Places every child along one axis with SetChild; the horizontal axis runs first, so a
    // label's preferred height is measured at the width it was given.
    virtual void Arrange(int axis) = 0;

    RectTransform* rectTransform() const;
    // The active children that take part in the layout, in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;
    // Where a block of this size (padding excluded) starts along the axis, from the left or top
    // edge, given the child alignment.
    float StartOffset(int axis, float requiredSpace) const;
    // 0, 0.5 or 1: how the alignment places things along the axis (from the left or the top).
    float AlignmentOnAxis(int axis) const;
    // Puts a child `pos` from the left (or top) edge of this rect, `size` long along the axis
    // (size < 0 keeps its own size); nothing happens if that is what it was given last time.
    void SetChild(RectTransform& child, int axis, float pos, float size);

private:
    // The child's placement as last written by this group, per axis.
    struct Placed {
        bool set[2] = {false, false};
        float position[2] = {0, 0};
        float size[2] = {0, 0};
    };
    // Everything a layout depends on: this rect's size, the children and their sizes.
    std::vector<float> Signature() const;

    bool dirty_ = true;
    bool laying_ = false;
    std::vector<float> signature_;
    std::unordered_map<int, Placed> placed_;
};

}  // namespace engine
