#pragma once
// A screen-space overlay that holds interface elements. A root canvas scales its rect from a
// reference resolution to the screen; a nested canvas with overrideSorting draws in its own turn.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

namespace engine {

class Graphic;
class RectTransform;

class Canvas : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;
    // A nested canvas draws (and takes hits) by its own sortingOrder instead of in its parent's walk.
    bool overrideSorting = false;
    Vector2 referenceResolution{1920, 1080};
    // 0 matches the width, 1 the height; in between blends on a log scale.
    float matchWidthOrHeight = 0.5f;

    // Screen pixels per canvas unit: 2^lerp(log2(w/refW), log2(h/refH), match) for a root canvas;
    // a nested canvas reports its root's.
    float scaleFactor() const;
    bool isRootCanvas() const;
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // Sizes a root canvas's rect to the screen (size screen/scale, scale s, filling the screen).
    // Runs when enabled and before each frame's draw list; call it after changing the fields.
    void ApplyScreenSize();

    // The active, enabled graphics this canvas draws, in draw order (depth-first, sibling order),
    // leaving out the subtrees of nested canvases that sort on their own.
    void CollectGraphics(std::vector<Graphic*>& out) const;

    // Root canvases and sorting nested ones that are active and enabled, by sortingOrder then creation.
    static std::vector<Canvas*> AllActive();
    // A screen point (pixels, y up) in the canvas's local units.
    static Vector2 ScreenToCanvas(const Canvas& canvas, Vector2 screen);

    // True when this canvas draws in its own turn (a root, or nested with overrideSorting).
    bool sortsOnItsOwn() const { return isRootCanvas() || overrideSorting; }
    long long creationOrder() const { return creationOrder_; }

protected:
    void Awake() override;
    void OnEnable() override;

private:
    long long creationOrder_;
};

}  // namespace engine
