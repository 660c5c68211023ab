#pragma once
// The transform of an interface element: a rectangle placed by anchors in its parent's rect, a
// pivot, a size delta and an anchored position. Screen-space canvases put world space in screen
// pixels (origin bottom-left, y up).
#include <cstddef>
#include <typeinfo>

#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;

class RectTransform : public Transform {
public:
    enum class Axis { Horizontal, Vertical };

    RectTransform() = default;

    // The transform as a RectTransform, or null; cheap for the common exact type (the draw walk
    // asks this of every element every frame).
    static RectTransform* Of(Transform* t) {
        if (!t) return nullptr;
        if (typeid(*t) == typeid(RectTransform)) return static_cast<RectTransform*>(t);
        return dynamic_cast<RectTransform*>(t);
    }
    static const RectTransform* Of(const Transform* t) { return Of(const_cast<Transform*>(t)); }

    Vector2 anchorMin() const { return anchorMin_; }
    void setAnchorMin(Vector2 value);
    Vector2 anchorMax() const { return anchorMax_; }
    void setAnchorMax(Vector2 value);
    Vector2 pivot() const { return pivot_; }
    // Keeps the anchored position (the rect moves around the new pivot point).
    void setPivot(Vector2 value);
    Vector2 sizeDelta() const { return sizeDelta_; }
    void setSizeDelta(Vector2 value);
    // Position of the pivot relative to the anchor reference point (the point inside the anchors
    // interpolated by the pivot).
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    void setAnchoredPosition(Vector2 value);
    // Lower-left and upper-right corners of the rect relative to the lower-left and upper-right anchors.
    Vector2 offsetMin() const;
    void setOffsetMin(Vector2 value);
    Vector2 offsetMax() const;
    void setOffsetMax(Vector2 value);

    // In local space: x = -pivot.x * width, y = -pivot.y * height.
    Rect rect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
    // Sets sizeDelta so the rect has this size under the current anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // bottom-left, top-left, top-right, bottom-right, through the whole transform chain.
    void GetWorldCorners(Vector3 corners[4]) const;
    // Inverse transform of a screen point (y up) into the rect; false for a collapsed rect.
    static bool ContainsScreenPoint(const RectTransform& rt, Vector2 screenPoint);

    // The nearest Canvas on this object or above it.
    Canvas* canvas() const;

    // The interface components on this object, found once and refreshed when its component list
    // changes, so the per-frame draw walk needs no lookups. Only enabled-state checks remain to the caller.
    struct Parts {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
        Canvas* canvas = nullptr;
    };
    const Parts& parts() const;
    // Called by those components' destructors so a stale pointer is never read.
    void ForgetParts() const { partsCount_ = kUnscanned; }
    // Set by a graphic that knows it draws only inside its rect at the rect's current size (a laid-out
    // label whose text fits), so the draw walk can skip it outside a clip without asking it.
    void SetInkInsideRect(bool inside) const {
        inkInside_ = inside;
        inkSize_ = size_;
    }
    bool inkInsideRect() const { return inkInside_ && inkSize_.x == size_.x && inkSize_.y == size_.y; }

protected:
    void Changed() override;
    void ChildrenChanged() override;

private:
    // The parent's rect in its local space; false without a parent RectTransform.
    bool ParentRect(Rect& out) const;
    Vector2 ReferencePoint(const Rect& parent) const;
    // Recomputes the size from the parent and places localPosition from the anchored position;
    // the children follow when the rect changed size or moved around its pivot.
    void Relayout(bool rectMoved);
    void RelayoutChildren();
    void ApplyPosition();
    void DeriveAnchoredPosition();
    void NotifyDimensions();
    void SetLocalXY(Vector2 xy);

    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 sizeDelta_{100, 100};
    Vector2 anchoredPosition_;
    Vector2 size_{100, 100};
    // What Changed() last saw, to tell a moved position and a new parent apart.
    const Transform* lastParent_ = nullptr;
    float lastX_ = 0, lastY_ = 0;
    bool applying_ = false;

    static constexpr size_t kUnscanned = static_cast<size_t>(-1);
    mutable Parts parts_;
    mutable size_t partsCount_ = kUnscanned;
    mutable bool inkInside_ = false;
    mutable Vector2 inkSize_;
};

}  // namespace engine
