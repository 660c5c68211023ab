#pragma once
// Implemented by a component that reacts to its RectTransform's size or children changing
// (layout groups), so layout is applied when something changes rather than every frame.
namespace engine {

class IRectTransformListener {
public:
    virtual ~IRectTransformListener() = default;
    // The object's rect changed size (its own values, its parent's size, or a new parent).
    virtual void OnRectTransformDimensionsChange() {}
    // A child was added, removed or moved in sibling order.
    virtual void OnTransformChildrenChanged() {}
};

}  // namespace engine
