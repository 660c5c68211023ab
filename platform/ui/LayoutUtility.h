#pragma once
// The minimum, preferred and flexible sizes of an element along an axis (0 horizontal,
// 1 vertical), from its LayoutElement, its layout group, its Label or its Image's sprite.
namespace engine {

class RectTransform;

class LayoutUtility {
public:
    static float GetMinSize(const RectTransform& rt, int axis);
    // Never below the minimum.
    static float GetPreferredSize(const RectTransform& rt, int axis);
    static float GetFlexibleSize(const RectTransform& rt, int axis);
    // True when a LayoutElement takes the element out of its parent's layout.
    static bool IgnoresLayout(const RectTransform& rt);
};

}  // namespace engine
